/*
 * Feeds MeshBuilder attribute arrays and polygons and checks the mesh that apply makes of them.
 * Attributes are declared with addVertexAttribute; addPolygon opens a face under a material key,
 * and the addVertex calls after it append corners, with one index per attribute in the order of
 * declaration. apply refuses indices out of range, drops repeated corners and faces left with
 * fewer than three, splits the rest into triangles and writes a separate vertex for each triangle
 * corner. One test compares the triangles with those of geometry::Face, and others cover
 * validateMesh, generated normals and a second apply.
 */
#include "quarn/visuals/meshbuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/core/outofboundsexception.h"
#include "quarn/graphics/defaultmaterial.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/visuals/geometry/face.h"
#include "tests/quarn/visuals/meshfixture.h"

namespace quarn::visuals::test {
namespace {

using quarn::graphics::DefaultMaterial;
using quarn::graphics::Material;

class MeshBuilderTest : public MeshFixture
{
protected:
    // Positions of a unit square and a point beside it.
    std::vector<float> square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 0};

    // Gives a corner a single index, for the first attribute. The count announced to addPolygon
    // matches the corners that follow, which addPolygon itself does not enforce, as the validation
    // test shows.
    void polygon(MeshBuilder& builder, const std::vector<std::uint32_t>& corners, Material* key = nullptr)
    {
        builder.addPolygon(std::uint32_t(corners.size()), key);
        for (std::uint32_t corner : corners)
            builder.addVertex(false, &corner, 1);
    }

    std::uint32_t vertexCount(quarn::objects::Visual& visual) { return visual.getVertexBuffer()->getVertexCount(); }
};

TEST_F(MeshBuilderTest, SquareBecomesTwoTrianglesOfSixVertices)
{
    MeshBuilder builder;
    builder.addVertexAttribute(square.data(), 5, POSITION, 3, 12);
    polygon(builder, {0, 1, 2, 3});
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    builder.apply(*mesh);
    ASSERT_EQ(mesh->getSubMeshes().size(), 1u);
    // Four corners make a fan of two triangles; the two corners on the shared diagonal are written
    // twice, giving 6 vertices, and the indices simply count up.
    EXPECT_EQ(vertexCount(*mesh), 6u);
    EXPECT_EQ(subMeshIndices(*mesh, 0), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(mesh->getSubMeshes()[0]->getIndexBuffer()->getElementSize(), 2u);
}

// Sub-meshes follow the first appearance of their key, not its address, so
// the same input always gives the same mesh.
TEST_F(MeshBuilderTest, SubMeshesFollowFirstAppearanceOfTheirKey)
{
    quarn::graphics::MaterialRefPtr a = new DefaultMaterial;
    quarn::graphics::MaterialRefPtr b = new DefaultMaterial;
    for (const auto& [first, second] : {std::pair{a.get(), b.get()}, std::pair{b.get(), a.get()}}) {
        MeshBuilder builder;
        builder.addVertexAttribute(square.data(), 5, POSITION, 3, 12);
        polygon(builder, {0, 1, 2, 3}, first);
        polygon(builder, {0, 1, 2}, second);
        polygon(builder, {1, 4, 2}, second);
        polygon(builder, {0, 1, 3}, second);
        quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
        builder.apply(*mesh);
        ASSERT_EQ(mesh->getSubMeshes().size(), 2u);
        EXPECT_EQ(mesh->getSubMeshes()[0]->getMaterial(), first);
        EXPECT_EQ(mesh->getSubMeshes()[1]->getMaterial(), second);
        // The square gives vertices 0 to 5; the three triangles of the second key follow with 6 to
        // 14, gathered in one sub-mesh although they were three polygons.
        EXPECT_EQ(subMeshIndices(*mesh, 1), (std::vector<std::uint32_t>{6, 7, 8, 9, 10, 11, 12, 13, 14}));
        EXPECT_EQ(vertexCount(*mesh), 15u);
    }
}

TEST_F(MeshBuilderTest, RepeatedCornersAreDroppedAndShortFacesDiscarded)
{
    // The fourth position lies where the first does.
    std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    struct Case
    {
        std::vector<std::uint32_t> corners;
        std::uint32_t vertices;
    };
    // A repeat need not stand next to its first appearance: in 0, 1, 3, 2 position 3 has the
    // coordinates of position 0, and 0, 1, 2 remain as one triangle. In 0, 1, 3 just 0 and 1
    // remain, too few for a face.
    const Case cases[] = {
        {{0, 1, 0, 2}, 3}, // the same index again
        {{0, 1, 3, 2}, 3}, // the same coordinates again
        {{0, 1, 3}, 0},    // two corners left: dropped without a message
        {{0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        MeshBuilder builder;
        builder.addVertexAttribute(positions.data(), 4, POSITION, 3, 12);
        polygon(builder, c.corners);
        quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
        // A builder whose faces are all dropped still applies without an exception and leaves an
        // empty vertex buffer.
        builder.apply(*mesh);
        EXPECT_EQ(vertexCount(*mesh), c.vertices) << ::testing::PrintToString(c.corners);
    }
}

TEST_F(MeshBuilderTest, ColoursBecomeBytesWithOpaqueAlphaWhenGivenThreeComponents)
{
    std::vector<float> colours = {0.5f, 0.0f, 1.0f, 0.25f, 0.75f, 1.5f, -1.0f, 0.999f, 0.001f};
    MeshBuilder builder;
    builder.addVertexAttribute(square.data(), 5, POSITION, 3, 12);
    builder.addVertexAttribute(colours.data(), 3, COLOR, 3, 12);
    builder.addPolygon(3, nullptr);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::uint32_t corner[2] = {i, i};
        builder.addVertex(false, corner, 2);
    }
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    builder.apply(*mesh);
    VertexBuffer& vertices = *mesh->getVertexBuffer();
    const quarn::graphics::VertexAttribute& colour = vertices.getFormat().getAttribute(COLOR);
    EXPECT_EQ(colour.getType(), quarn::graphics::VertexAttribute::TYPE_UNSIGNED_BYTE);
    quarn::graphics::DisplayBufferLock lock(vertices, quarn::core::BufferBase::LOCK_READ);
    // The bytes match a scale of 256, the fraction cut off and the result held to 0 to 255: 0.75
    // gives 192, where 0.75 * 255 = 191.25 would round to 191. So 1.0 and 1.5 both end at 255 and
    // -1.0 at 0, and the fourth byte, which has no source component, is 255.
    const std::uint8_t expected[3][4] = {{128, 0, 255, 255}, {64, 192, 255, 255}, {0, 255, 0, 255}};
    for (std::uint32_t v = 0; v < 3; ++v) {
        const std::uint8_t* bytes = lock.data() + v * vertices.getFormat().getStride() + colour.getOffset();
        EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4), std::vector<std::uint8_t>(expected[v], expected[v] + 4))
            << "vertex " << v;
    }
}

// Corrupt files name values past the end: refused before any value is read
// and before the visual changes.
TEST_F(MeshBuilderTest, CornerIndexAtTheValueCountIsRefusedBeforeAnythingChanges)
{
    std::vector<float> uv = {0, 0, 1, 0, 0, 1};
    for (int attribute = 0; attribute < 2; ++attribute) {
        MeshBuilder builder;
        builder.addVertexAttribute(square.data(), 5, POSITION, 3, 12);
        builder.addVertexAttribute(uv.data(), 3, TEXCOORD0, 2, 8);
        builder.addPolygon(3, nullptr);
        for (std::uint32_t i = 0; i < 3; ++i) {
            std::uint32_t corner[2] = {i, i};
            // 5 positions and 3 texture coordinates exist, so these are the lowest indices out of
            // range. They sit in the last corner, after two valid ones, so a check made while
            // writing would come too late.
            if (i == 2)
                corner[attribute] = attribute == 0 ? 5 : 3;
            builder.addVertex(false, corner, 2);
        }
        quarn::objects::MeshRefPtr mesh = makeMesh(VertexFormat(VertexFormat::VF_POSITION), square, {{0, 1, 2}});
        try {
            builder.apply(*mesh);
            ADD_FAILURE() << "no exception";
        } catch (const quarn::core::OutOfBoundsException& e) {
            EXPECT_NE(std::string(e.getMessage()).find(attribute == 0 ? "Index 5 out of bounds" : "Index 3 out of bounds"),
                      std::string::npos)
                << e.getMessage();
        }
        EXPECT_EQ(mesh->getSubMeshes().size(), 1u);
        EXPECT_EQ(vertexCount(*mesh), 5u);
    }
}

TEST_F(MeshBuilderTest, IndexSizeFollowsTheOutputVertexCount)
{
    // 21845 triangles make 65535 vertices, with 65534 as the highest index, and still use 2 bytes;
    // one more triangle makes 65538, whose last index 65537 does not fit in 16 bits.
    for (const auto& [triangles, size] : {std::pair{21845u, 2u}, std::pair{21846u, 4u}}) {
        MeshBuilder builder;
        builder.addVertexAttribute(square.data(), 5, POSITION, 3, 12);
        for (std::uint32_t t = 0; t < triangles; ++t)
            polygon(builder, {0, 1, 2});
        quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
        builder.apply(*mesh);
        EXPECT_EQ(vertexCount(*mesh), triangles * 3);
        IndexBuffer& indices = *mesh->getSubMeshes()[0]->getIndexBuffer();
        EXPECT_EQ(indices.getElementSize(), size) << triangles * 3 << " vertices";
        EXPECT_EQ(indices.getIndexCount(), triangles * 3);
        quarn::graphics::DisplayBufferLock lock(indices, quarn::core::BufferBase::LOCK_READ);
        EXPECT_EQ(IndexBuffer::readIndex(lock.data(), size, triangles * 3 - 1), triangles * 3 - 1);
    }
}

TEST_F(MeshBuilderTest, ValidationListsEveryMalformedFace)
{
    // validateMesh gathers its findings and throws them in one exception, one line per finding,
    // instead of stopping at the first.
    MeshBuilder empty;
    try {
        empty.validateMesh();
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "No sub-meshes defined!\nNo vertex attributes defined!\n");
    }

    MeshBuilder builder;
    builder.addVertexAttribute(square.data(), 5, POSITION, 3, 12);
    polygon(builder, {0, 1, 2});
    // Faces are counted from 0 and the first one is well formed, so this is face 1. Where apply
    // drops a face that is too short, validateMesh reports it.
    builder.addPolygon(3, nullptr); // no corners follow
    builder.addPolygon(3, nullptr); // two corners follow
    for (std::uint32_t corner : {0u, 1u})
        builder.addVertex(false, &corner, 1);
    polygon(builder, {0, 1, 1, 2});
    EXPECT_THROW(builder.addPolygon(2, nullptr), quarn::core::Exception);
    try {
        builder.validateMesh();
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Face #1 has only 0 vertices!\nFace #2 has only 2 vertices!\n"
                                  "Face #3, vertex #2 is duplicated!\n");
    }
}

TEST_F(MeshBuilderTest, ApplyRefusesABuilderWithoutPolygonsOrAttributes)
{
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    MeshBuilder noPolygons;
    noPolygons.addVertexAttribute(square.data(), 5, POSITION, 3, 12);
    // The inner try checks the message and then rethrows, because EXPECT_THROW sees the exception
    // type but not its text.
    EXPECT_THROW(
        try { noPolygons.apply(*mesh); } catch (const quarn::core::Exception& e) {
            EXPECT_EQ(e.getMessage(), "No sub-meshes specified!");
            throw;
        },
        quarn::core::Exception);
    MeshBuilder noAttributes;
    noAttributes.addVertex(false, nullptr, 0); // before any polygon: ignored
    polygon(noAttributes, {0, 1, 2});
    EXPECT_THROW(
        try { noAttributes.apply(*mesh); } catch (const quarn::core::Exception& e) {
            EXPECT_EQ(e.getMessage(), "No vertex attributes specified!");
            throw;
        },
        quarn::core::Exception);
}

TEST_F(MeshBuilderTest, GeneratedNormals)
{
    // A square and a sliver whose corner at the origin has an angle of zero
    // in floats, so its smooth normal gets no weight at all.
    std::vector<float> positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 5, 0, 0, 6, 0, 0, 6, 1e-7f, 0};
    MeshBuilder builder;
    builder.addVertexAttribute(positions.data(), 7, POSITION, 3, 12);
    // No data and a count of 0: the declaration reserves the normal in the output format, and
    // apply fills it with generated values.
    builder.addVertexAttribute(nullptr, 0, NORMAL, 3, 12);
    builder.setNormalGeneration(MeshBuilder::NORMALS_SMOOTH | MeshBuilder::NORMALS_FACE_AT_HARD);
    builder.addPolygon(4, nullptr);
    // Corner 3 alone is marked hard and takes the face's normal while the others take the smooth
    // one; on a flat square both are (0, 0, 1).
    for (std::uint32_t corner : {0u, 1u, 2u, 3u})
        builder.addVertex(corner == 3, &corner, 1);
    polygon(builder, {4, 5, 6});
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    builder.apply(*mesh);
    VertexBuffer& vertices = *mesh->getVertexBuffer();
    ASSERT_EQ(vertices.getVertexCount(), 9u);
    for (std::uint32_t v = 0; v < 6; ++v)
        EXPECT_EQ(attribute(vertices, v, NORMAL), (std::vector<float>{0, 0, 1})) << "vertex " << v;
    // The sliver: its first corner's normal stays zero rather than NaN.
    EXPECT_EQ(attribute(vertices, 6, NORMAL), (std::vector<float>{0, 0, 0}));
    // The right angle at this corner gives the face normal weight, so the sum can be normalised;
    // at vertex 6 the sum is zero and must not be divided by its length.
    EXPECT_EQ(attribute(vertices, 7, NORMAL), (std::vector<float>{0, 0, 1}));
}

// The builder keeps every corner in one store; its faces must triangulate
// as the general face does: the fan from the largest angle, repeats
// dropped, every attribute's index following its corner.
TEST_F(MeshBuilderTest, PolygonsTriangulateAsTheGeneralFaceWithEveryAttribute)
{
    // A pentagon whose widest corner is the fourth, a hexagon, a quad with a
    // repeated corner and one with equal angles.
    const std::vector<float> positions = {0, 0, 0, 4, 0, 0, 5, 2, 0, 2, 2.2f, 0, -1, 2, 0, 0, 0, 0,
                                          1, -1, 0, 3, 0, 0, 3, 3, 0, 0, 3, 0};
    const std::vector<std::vector<std::uint32_t>> polygons = {
        {0, 1, 2, 3, 4}, {0, 6, 7, 2, 3, 4}, {0, 1, 5, 2, 3}, {7, 8, 9, 5}, {1, 2, 3}};
    // Texture coordinate i is (i, 0): each corner gets its own.
    std::vector<float> uvs;
    // 50 values allow five polygons of up to ten corners: corner i of polygon p uses value 10 * p
    // + i, so corner 3 of polygon 2 gets 23. More polygons or longer ones need more values or a
    // wider step.
    for (int i = 0; i < 50; ++i)
        uvs.insert(uvs.end(), {float(i), 0.0f});
    const geometry::AttributeSource source{positions.data(), std::uint32_t(positions.size() / 3), 3, 12, {}};
    for (std::size_t p = 0; p < polygons.size(); ++p) {
        const std::vector<std::uint32_t>& corners = polygons[p];
        MeshBuilder builder;
        builder.addVertexAttribute(positions.data(), source.count, POSITION, 3, 12);
        builder.addVertexAttribute(uvs.data(), 50, TEXCOORD0, 2, 8);
        builder.addPolygon(std::uint32_t(corners.size()), nullptr);
        geometry::Face face;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const std::uint32_t indices[2] = {corners[i], std::uint32_t(10 * p + i)};
            builder.addVertex(false, indices, 2);
            face.m_corners.push_back(geometry::FaceCorner{{indices[0], indices[1]}, false});
        }
        quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
        builder.apply(*mesh);
        std::vector<geometry::FaceTriangle> expected;
        ASSERT_TRUE(face.validate(source, 0.0));
        face.triangulate(source, 0.0, expected);
        VertexBuffer& vertices = *mesh->getVertexBuffer();
        ASSERT_EQ(vertices.getVertexCount(), expected.size() * 3) << "polygon " << p;
        for (std::uint32_t v = 0; v < vertices.getVertexCount(); ++v) {
            // The builder writes three vertices per triangle without sharing, so vertex 7 is
            // corner 1 of triangle 2.
            const geometry::FaceCorner& corner = expected[v / 3].m_corners[v % 3];
            const float* position = source.value(corner.valueIndex(0));
            EXPECT_EQ(attribute(vertices, v, POSITION), (std::vector<float>{position[0], position[1], position[2]}))
                << "polygon " << p << ", vertex " << v;
            // Catches an exchange of corners that the position cannot show, since positions 0 and
            // 5 are equal.
            EXPECT_EQ(attribute(vertices, v, TEXCOORD0), (std::vector<float>{float(corner.valueIndex(1)), 0.0f}))
                << "polygon " << p << ", vertex " << v;
        }
    }
}

TEST_F(MeshBuilderTest, CornersKeepTheirFaceAcrossLateAttributesAndRebuilds)
{
    std::vector<float> uvs = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0};
    MeshBuilder builder;
    builder.addVertexAttribute(square.data(), 5, POSITION, 3, 12);
    polygon(builder, {0, 1, 2});
    polygon(builder, {0, 0, 1}); // dropped by apply
    // Declared after the corners above: they name its value 0.
    builder.addVertexAttribute(uvs.data(), 5, TEXCOORD0, 2, 8);
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    builder.apply(*mesh);
    ASSERT_EQ(vertexCount(*mesh), 3u);
    EXPECT_EQ(attribute(*mesh->getVertexBuffer(), 2, TEXCOORD0), (std::vector<float>{0, 0}));
    // The dropped face's key is the current one: a further corner goes to
    // the last face left, which becomes the square, its fan from the new
    // corner (of equal angles, the last one wins).
    const std::uint32_t corner[2] = {3, 4};
    builder.addVertex(false, corner, 2);
    // The second apply starts from the face the first one kept and replaces the mesh's three
    // vertices with the six of the square.
    builder.apply(*mesh);
    ASSERT_EQ(vertexCount(*mesh), 6u);
    std::vector<std::vector<float>> got;
    for (std::uint32_t v = 0; v < 6; ++v)
        got.push_back(attribute(*mesh->getVertexBuffer(), v, POSITION));
    // The corners are now 0, 1, 2, 3, and the fan from 3 gives (3, 0, 1) and (3, 1, 2).
    EXPECT_EQ(got, (std::vector<std::vector<float>>{{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
    EXPECT_EQ(attribute(*mesh->getVertexBuffer(), 0, TEXCOORD0), (std::vector<float>{4, 0}));
    // Vertex 2 is corner 1, which was given one index; adding a corner with two must not shift or
    // change what older corners name.
    EXPECT_EQ(attribute(*mesh->getVertexBuffer(), 2, TEXCOORD0), (std::vector<float>{0, 0}));
}

} // namespace
} // namespace quarn::visuals::test
