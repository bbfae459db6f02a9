/*
 * Runs the vertex filters over small vertex buffers and compares the contents as plain floats.
 * makeMesh builds a buffer of position, normal and two texture coordinate sets; a filter then
 * changes it in place or writes into a second buffer, and floatsOf copies the result out under a
 * read lock. Expected values follow from the matrices and normals given, and bytes that a filter
 * does not target must come back unchanged.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/filters/worlduvvertexfilter.h"
#include "quarn/graphics/filters/xformvertexfilter.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexiterator.h"

namespace quarn::graphics::filters {
namespace {

using quarn::core::BufferBase;
using quarn::math::Matrix;

// Only position and normal vary between tests; makeMesh gives both texture sets the same fixed
// coordinates.
struct Vertex
{
    std::array<float, 3> position;
    std::array<float, 3> normal;
};

// position(3f) normal(3f) texcoord0(2f) texcoord1(2f), coordinates (0.5, 0.25).
VertexBufferRefPtr makeMesh(const std::vector<Vertex>& vertices)
{
    VertexBufferRefPtr buffer = new VertexBuffer(DisplayBuffer::USAGE_STATIC);
    buffer->setFormat(VertexFormat::fromString("position(3f) normal(3f) texcoord0(2f) texcoord1(2f)"));
    buffer->setCount(static_cast<std::uint32_t>(vertices.size()));
    // Format and count must be set before this, because the iterator writes into the storage they
    // define.
    VertexIterator it(*buffer, BufferBase::LOCK_WRITE);
    for (const Vertex& v : vertices) {
        it.setPosition(v.position[0], v.position[1], v.position[2]);
        it.setNormal(v.normal[0], v.normal[1], v.normal[2]);
        it.setTextureCoord(0, 0.5f, 0.25f);
        it.setTextureCoord(1, 0.5f, 0.25f);
        it.next();
    }
    return buffer;
}

// Suits buffers made of 4-byte floats only. A makeMesh vertex is ten of them: 0 to 2 position, 3
// to 5 normal, 6 and 7 texture set 0, 8 and 9 texture set 1.
std::vector<float> floatsOf(VertexBuffer& buffer)
{
    std::vector<float> values(buffer.getSizeInBytes() / 4);
    DisplayBufferLock lock(buffer, BufferBase::LOCK_READ);
    std::memcpy(values.data(), lock.data(), buffer.getSizeInBytes());
    return values;
}

// Makes (S, S, 0) a normal of length 1.
const float S = 1.0f / std::sqrt(2.0f);

TEST(XFormVertexFilterTest, IdentityLeavesBytesAndCopies)
{
    VertexBufferRefPtr mesh = makeMesh({{{1, 2, 3}, {0, 3, 0}}, {{4, 5, 6}, {0, 0, 1}}});
    const std::vector<float> before = floatsOf(*mesh);
    XFormVertexFilterRefPtr filter = new XFormVertexFilter;
    filter->filter(*mesh);
    // Even the non-unit normal stays as it is.
    EXPECT_EQ(floatsOf(*mesh), before);

    // The target starts with another format and count, so the checks prove that both are replaced
    // by those of the source.
    VertexBuffer target(DisplayBuffer::USAGE_STATIC);
    target.setFormat(VertexFormat::fromString("position(3f)"));
    target.setCount(7);
    filter->filter(*mesh, target);
    EXPECT_EQ(target.getFormat(), mesh->getFormat());
    EXPECT_EQ(floatsOf(target), before);
}

TEST(XFormVertexFilterTest, ScaleMovesPositionsAndTurnsNormals)
{
    VertexBufferRefPtr mesh = makeMesh({{{1, 1, 1}, {S, S, 0}}});
    XFormVertexFilterRefPtr filter = new XFormVertexFilter(Matrix::scaleMatrix(2, 1, 1));
    VertexBuffer target(DisplayBuffer::USAGE_STATIC);
    filter->filter(*mesh, target);
    const std::vector<float> out = floatsOf(target);
    EXPECT_FLOAT_EQ(out[0], 2.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    // The normal goes through the scale as well and is then brought back to length 1: (2S, S, 0)
    // divided by its length is (2, 1, 0) / sqrt(5).
    EXPECT_FLOAT_EQ(out[3], 2.0f / std::sqrt(5.0f));
    EXPECT_FLOAT_EQ(out[4], 1.0f / std::sqrt(5.0f));
    EXPECT_FLOAT_EQ(out[5], 0.0f);
    EXPECT_EQ(out[6], 0.5f);
    // The source is untouched.
    EXPECT_EQ(floatsOf(*mesh)[0], 1.0f);

    // The texture matrix maps (u, v, 1): its third column translates.
    Matrix texture;
    texture.elements[0] = 2.0f;
    texture.elements[8] = 0.125f;
    texture.elements[9] = 1.0f;
    // The target already holds the scaled mesh. An identity position matrix keeps x at 2 in this
    // second, in-place pass, so only the texture matrix has an effect.
    filter->setMatrix(Matrix::IDENTITY);
    filter->setTextureMatrix(texture);
    filter->filter(target);
    const std::vector<float> mapped = floatsOf(target);
    EXPECT_FLOAT_EQ(mapped[0], 2.0f);
    // Both sets are mapped: u = 0.5 * 2 + 0.125 = 1.125 and v = 0.25 * 1 + 1 = 1.25.
    for (int set : {0, 1}) {
        EXPECT_FLOAT_EQ(mapped[6 + 2 * set], 1.125f);
        EXPECT_FLOAT_EQ(mapped[7 + 2 * set], 1.25f);
    }
}

TEST(XFormVertexFilterTest, FormatWithoutNormalsKeepsItsBytes)
{
    VertexBufferRefPtr mesh = new VertexBuffer(DisplayBuffer::USAGE_STATIC);
    mesh->setFormat(VertexFormat::fromString("position(3f) tangent(3f)"));
    mesh->setCount(1);
    {
        // The inner scope releases the write lock before the filter needs the buffer.
        DisplayBufferLock lock(*mesh, BufferBase::LOCK_WRITE);
        const float values[6] = {1, 1, 1, 1, 1, 1};
        std::memcpy(lock.data(), values, sizeof values);
    }
    XFormVertexFilter filter(Matrix::scaleMatrix(3, 3, 3));
    filter.filter(*mesh);
    // The tangent has the same type as the position but keeps its ones; only the position is
    // scaled.
    EXPECT_EQ(floatsOf(*mesh), (std::vector<float>{3, 3, 3, 1, 1, 1}));
}

TEST(WorldUVVertexFilterTest, ProjectsAlongTheDominantAxis)
{
    struct Case
    {
        std::array<float, 3> normal;
        float u, v;
    };
    // The position is (1, 2, 3) throughout. A dominant y gives (x, z) = (1, 3), a dominant x gives
    // (y, z) = (2, 3), and a dominant z gives (y, x) = (2, 1). Sign and length of the normal do
    // not matter, as (0, -4, 0) shows; a three-way tie goes to y, and a zero normal yields (0, 0).
    const Case cases[] = {
        {{0, 1, 0}, 1, 3}, {{1, 0, 0}, 2, 3}, {{0, 0, 1}, 2, 1}, {{0, -4, 0}, 1, 3},
        {{0.5f, 0.5f, 0.5f}, 1, 3}, {{0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        VertexBufferRefPtr mesh = makeMesh({{{1, 2, 3}, c.normal}});
        WorldUVVertexFilterRefPtr filter = new WorldUVVertexFilter(1);
        filter->filter(*mesh);
        const std::vector<float> out = floatsOf(*mesh);
        EXPECT_EQ(out[8], c.u) << c.normal[0] << " " << c.normal[1] << " " << c.normal[2];
        EXPECT_EQ(out[9], c.v);
        // Set 0 is not the target.
        EXPECT_EQ(out[6], 0.5f);
    }
}

TEST(WorldUVVertexFilterTest, MatrixAppliesBeforeProjectionAndMissingSetIsLeftAlone)
{
    VertexBufferRefPtr mesh = makeMesh({{{1, 2, 3}, {0, 1, 0}}});
    WorldUVVertexFilter filter;
    filter.setMatrix(Matrix::translationMatrix(10, 0, 0));
    filter.filter(*mesh);
    // The default filter writes set 0, and the projected x is the moved one: 1 + 10 = 11.
    EXPECT_EQ(floatsOf(*mesh)[6], 11.0f);

    // The mesh has sets 0 and 1 only, so asking for set 5 must change nothing.
    WorldUVVertexFilter beyond(5);
    const std::vector<float> before = floatsOf(*mesh);
    beyond.filter(*mesh);
    EXPECT_EQ(floatsOf(*mesh), before);
}

TEST(VertexFilterTest, EmptyAndInvalidBuffersAreLeftAlone)
{
    XFormVertexFilter filter(Matrix::scaleMatrix(2, 2, 2));
    VertexBuffer empty(DisplayBuffer::USAGE_STATIC);
    empty.setFormat(VertexFormat::fromString("position(3f)"));
    VertexBuffer target(DisplayBuffer::USAGE_STATIC);
    filter.filter(empty, target);
    // An empty source returns early: the target does not even take over the format, unlike in a
    // copy with vertices.
    EXPECT_EQ(target.getSizeInBytes(), 0u);
    EXPECT_TRUE(target.getFormat().getAttributes().empty());
    filter.filter(empty);
    EXPECT_EQ(empty.getSizeInBytes(), 0u);

    // No format is set on this buffer, so prepare refuses it, and filter must return without
    // leaving a lock behind.
    VertexBuffer bytes(DisplayBuffer::USAGE_STATIC);
    bytes.setCount(12);
    EXPECT_FALSE(filter.prepare(bytes.getFormat()));
    filter.filter(bytes);
    EXPECT_FALSE(bytes.isLocked());
}

} // namespace
} // namespace quarn::graphics::filters
