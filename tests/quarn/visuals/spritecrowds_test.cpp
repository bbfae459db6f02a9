/*
 * Checks how sprite crowds turn a vertex buffer with one record per instance into what is drawn. A
 * quad crowd expands each live instance into four vertices and six indices of a separate quad
 * mesh, a billboard crowd queues its visual once per instance, and a point sprite crowd sets up
 * blending and a fill state. For quad crowds the order matters: bring the mesh up to date, size
 * the buffer, write the records, set the draw count as the range of the crowd's index buffer, then
 * call updateCrowd, which refreshes quads and bounds. The tests then read back the quad mesh, the
 * bounds or the recorded matrices.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/primitivetypecontainer.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/render/renderpools.h"
#include "quarn/render/renderrequest.h"
#include "quarn/visuals/quadspritecrowd.h"
#include "quarn/visuals/spritecrowds.h"
#include "tests/quarn/objects/primitivefixture.h"

namespace quarn::visuals::test {

using quarn::core::BufferBase;
using quarn::graphics::DisplayBufferLock;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Matrix;
using quarn::math::Vector;

namespace {

void expectVector(const Vector& actual, const Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    EXPECT_NEAR(actual.w, expected.w, 1e-4f);
}

// Treats p as a point: the translation in column 3 is added in full, p.w is ignored and the result
// has w = 1.
Vector transformed(const Matrix& m, const Vector& p)
{
    return Vector(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
        m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
        m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3), 1.0f);
}

} // namespace

class SpriteCrowdsTest : public quarn::objects::test::PrimitiveFixture
{
protected:
    // Instances at (i, 2i, -i) with size i + 1 and rotation 0.5, in the
    // crowd's own buffer format.
    static void fill(QuadSpriteCrowd& crowd, std::uint32_t count, std::int32_t drawCount)
    {
        // The mesh is brought up to date before its buffers are fetched. The count is set before
        // the records are written, because writeInstances does not check the size of the buffer.
        crowd.updateMeshIfDirty();
        VertexBuffer* buffer = crowd.getVertexBuffer();
        buffer->setCount(count);
        writeInstances(*buffer, count);
        // The count of this range is the number of instances to draw, not a number of indices; -1
        // stands for all of them.
        crowd.indexBuffer()->setRange(0, drawCount);
        crowd.updateCrowd();
    }

    // Goes by the stride and slot offsets of the buffer's own format, so it serves the crowd's
    // default layout as well as a wider one. The first texture coordinate carries size and
    // rotation instead of u and v.
    static void writeInstances(VertexBuffer& buffer, std::uint32_t count)
    {
        const VertexFormat& format = buffer.getFormat();
        DisplayBufferLock lock(buffer, BufferBase::LOCK_WRITE);
        for (std::uint32_t i = 0; i < count; ++i) {
            // The record address is counted in bytes, because the stride is a byte count.
            std::uint8_t* record = lock.as<std::uint8_t>() + i * format.getStride();
            const float position[3] = {float(i), 2.0f * i, -float(i)};
            const std::uint8_t color[4] = {10, 20, 30, std::uint8_t(i)};
            const float sizeRotation[2] = {float(i + 1), 0.5f};
            std::memcpy(record + format.getOffset(VertexFormat::SLOT_POSITION), position, sizeof position);
            std::memcpy(record + format.getOffset(VertexFormat::SLOT_COLOR), color, sizeof color);
            std::memcpy(record + format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0), sizeRotation, sizeof sizeRotation);
        }
    }

    static IndexBuffer& quadIndices(QuadSpriteCrowd& crowd) { return *crowd.getQuadMesh()->indexBuffer(); }
    static VertexBuffer& quads(QuadSpriteCrowd& crowd) { return *crowd.getQuadMesh()->getVertexBuffer(); }
};

// Three instances give 3 * 4 = 12 vertices and 3 * 6 = 18 indices. Each quad repeats the pattern
// 0, 1, 2, 0, 2, 3, shifted by four.
TEST_F(SpriteCrowdsTest, QuadVerticesCarryTheirInstanceAndCorner)
{
    QuadSpriteCrowd crowd;
    fill(crowd, 3, -1);
    // A quad vertex is eight bytes longer than an instance record, which is the room for the two
    // floats of its corner.
    ASSERT_EQ(quads(crowd).getFormat().getStride(), 32u);
    EXPECT_EQ(crowd.getVertexBuffer()->getFormat().getStride(), 24u);
    ASSERT_EQ(quads(crowd).getVertexCount(), 12u) << "a draw count of -1 takes every instance";
    EXPECT_EQ(quadIndices(crowd).getRangeCount(), 18);
    EXPECT_EQ(indices(quadIndices(crowd)), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10,
                                                                       8, 10, 11}));
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Vertices 4 to 7 belong to instance 1, at (1, 2, -1) with size 2. All four have the same
    // position, and only the second texture coordinate tells the corners apart.
    for (std::uint32_t v = 4; v < 8; ++v) {
        expectVector(attribute(*crowd.getQuadMesh(), v, VertexFormat::SLOT_POSITION), Vector(1, 2, -1, 1));
        const Vector size = attribute(*crowd.getQuadMesh(), v, VertexFormat::SLOT_TEXTURE_COORD0, 2);
        EXPECT_FLOAT_EQ(size.x, 2.0f);
        EXPECT_FLOAT_EQ(size.y, 0.5f);
        const Vector corner = attribute(*crowd.getQuadMesh(), v, VertexFormat::SLOT_TEXTURE_COORD0 + 1, 2);
        EXPECT_FLOAT_EQ(corner.x, corners[v - 4][0]);
        EXPECT_FLOAT_EQ(corner.y, corners[v - 4][1]);
    }
    Vector minimum, maximum;
    // The margin is set after the crowd was updated and still counts. The positions span (0, 0,
    // -2) to (2, 4, 0), which a margin of 1 widens to (-1, -1, -3) and (3, 5, 1).
    crowd.setMargin(1.0f);
    crowd.getExtent(minimum, maximum);
    expectVector(minimum, Vector(-1, -1, -3, 1));
    expectVector(maximum, Vector(3, 5, 1, 1));
    expectVector(crowd.boundingSphereCenter(), Vector(1, 2, -1, 1));
}

TEST_F(SpriteCrowdsTest, QuadBuffersGrowButNeverShrink)
{
    QuadSpriteCrowd crowd;
    fill(crowd, 10, -1);
    EXPECT_EQ(quads(crowd).getVertexCount(), 40u);
    fill(crowd, 20, -1);
    EXPECT_EQ(quads(crowd).getVertexCount(), 80u);
    EXPECT_EQ(quadIndices(crowd).getIndexCount(), 120u);
    // Only ten of the twenty instances are live: the buffers keep their 80 vertices and 120
    // indices, and the range shrinks to 10 * 6 = 60.
    fill(crowd, 20, 10);
    EXPECT_EQ(quads(crowd).getVertexCount(), 80u);
    EXPECT_EQ(quadIndices(crowd).getIndexCount(), 120u);
    EXPECT_EQ(quadIndices(crowd).getRangeCount(), 60);

    // Nothing live: an empty range and a reset box; the centre stays.
    const Vector center = crowd.boundingSphereCenter();
    // Unlike -1, a draw count of 0 is taken literally, although twenty records are in the buffer.
    fill(crowd, 20, 0);
    EXPECT_EQ(quadIndices(crowd).getRangeCount(), 0);
    Vector minimum, maximum;
    crowd.getExtent(minimum, maximum);
    expectVector(minimum, Vector(0, 0, 0, 1));
    expectVector(maximum, Vector(0, 0, 0, 1));
    expectVector(crowd.boundingSphereCenter(), center);
}

// A draw count beyond the buffer must not read past its end, and a buffer
// in another layout (a controller's own) is read through its offsets.
TEST_F(SpriteCrowdsTest, InstancesAreReadWithinTheBufferAndThroughItsLayout)
{
    QuadSpriteCrowd crowd;
    // Asks for 100 instances of the four present, so the range must end at 4 * 6 = 24 indices.
    fill(crowd, 4, 100);
    EXPECT_EQ(quadIndices(crowd).getRangeCount(), 24) << "capped at the four instances held";

    VertexBuffer* buffer = crowd.getVertexBuffer();
    // The added normal makes the records longer than the default 24 bytes, so code relying on that
    // fixed layout would read the wrong bytes.
    buffer->setFormatFlags(VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL | VertexFormat::VF_COLOR |
                           VertexFormat::VF_COLOR_ALPHA | VertexFormat::textureCountFlags(1));
    // Count and records are set again because the new format changes the size of a record and the
    // place of its fields.
    buffer->setCount(3);
    writeInstances(*buffer, 3);
    crowd.indexBuffer()->setRange(0, -1);
    crowd.updateCrowd();
    EXPECT_EQ(quadIndices(crowd).getRangeCount(), 18);
    // Vertex 8 is the first corner of instance 2, which lies at (2, 4, -2) and has size 3.
    expectVector(attribute(*crowd.getQuadMesh(), 8, VertexFormat::SLOT_POSITION), Vector(2, 4, -2, 1));
    EXPECT_FLOAT_EQ(attribute(*crowd.getQuadMesh(), 8, VertexFormat::SLOT_TEXTURE_COORD0, 2).x, 3.0f);
}

// The bounds are given in the space of the reference matrix, so its translation (5, 0, -1) is
// taken off the instance position: (7, 1, 2) becomes (2, 1, 3).
TEST_F(SpriteCrowdsTest, QuadBoundsFollowTheReferenceMatrixAndMargin)
{
    QuadSpriteCrowd crowd;
    Matrix reference = Matrix::IDENTITY;
    reference(0, 3) = 5.0f;
    reference(2, 3) = -1.0f;
    crowd.setReferenceMatrix(reference);
    crowd.setMargin(0.75f);
    crowd.updateMeshIfDirty();
    VertexBuffer* buffer = crowd.getVertexBuffer();
    buffer->setCount(5);
    {
        DisplayBufferLock lock(*buffer, BufferBase::LOCK_WRITE);
        // Relies on the default layout, with records of 24 bytes that begin with the position.
        // Size and rotation stay zero.
        std::memset(lock.as<std::uint8_t>(), 0, 5 * 24);
        for (int i = 0; i < 5; ++i) {
            const float at[3] = {7, 1, 2};
            std::memcpy(lock.as<std::uint8_t>() + i * 24, at, sizeof at);
        }
    }
    // Runs after the block above, so the lock object is gone before the crowd reads the buffer.
    crowd.updateCrowd();
    EXPECT_FLOAT_EQ(crowd.boundingSphereRadius(), 0.75f) << "instances at one point span only the margin";
    expectVector(crowd.boundingSphereCenter(), Vector(2, 1, 3, 1));
}

// The shared quad mesh goes with a copy; sprites never intersect.
TEST_F(SpriteCrowdsTest, QuadCrowdCopiesShareTheQuadMesh)
{
    QuadSpriteCrowd crowd;
    fill(crowd, 2, -1);
    quarn::core::RefPtr<quarn::objects::Visual> copy(crowd.clone());
    EXPECT_EQ(static_cast<QuadSpriteCrowd*>(copy.get())->getQuadMesh(), crowd.getQuadMesh());
    // The ray runs down the z axis through instance 0 at the origin, so the empty result does not
    // come from aiming past the sprites.
    EXPECT_TRUE(crowd.intersect(quarn::math::Ray(Vector(0, 0, 5, 1), Vector(0, 0, -1, 0)), nullptr).empty());
}

namespace {

// Keeps the model-view matrix of every job it is asked for.
class RecordingVisual : public quarn::objects::Visual
{
public:
    void updateMesh() override {}
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new RecordingVisual; }
    void addToRenderQueue(quarn::render::RenderRequest& request) override
    {
        // Stores a copy, because the request holds only a pointer, whose matrix may change for the
        // next instance. One entry is added per call, in the order of the calls.
        modelViews.push_back(*request.modelViewMatrix);
    }
    std::vector<Matrix> modelViews;
};

} // namespace

TEST_F(SpriteCrowdsTest, BillboardsFaceTheCameraAtTheNodesTranslation)
{
    BillboardCrowd crowd;
    quarn::core::RefPtr<RecordingVisual> visual(new RecordingVisual);
    crowd.setVisual(visual.get());
    crowd.updateMeshIfDirty();
    VertexBuffer* buffer = crowd.getVertexBuffer();
    // Twelve bytes are three floats: a billboard instance consists of a position only.
    ASSERT_EQ(buffer->getFormat().getStride(), 12u);
    buffer->setCount(2);
    {
        DisplayBufferLock lock(*buffer, BufferBase::LOCK_WRITE);
        const float positions[6] = {1, 0, 0, 0, 3, 0};
        std::memcpy(lock.as<std::uint8_t>(), positions, sizeof positions);
    }
    // A node turned a quarter about y and moved; a camera turned about x.
    Matrix model = Matrix::rotationMatrixY(1.5707964f);
    model(0, 3) = 10.0f;
    model(2, 3) = -4.0f;
    Matrix view = Matrix::rotationMatrixX(0.4f);
    view(2, 3) = -20.0f;
    quarn::render::RenderPoolSet pools;
    quarn::render::RenderRequest request;
    // The request stores bare pointers, so the pools and both matrices have to outlive the call.
    request.pools = &pools;
    request.modelMatrix = &model;
    request.viewMatrix = &view;
    crowd.addToRenderQueue(request);
    ASSERT_EQ(visual->modelViews.size(), 2u);
    // The node's translation is added to each position but its rotation is not applied. Instance 0
    // at (1, 0, 0) lands at (11, 0, -4); with the quarter turn it would be at (10, 0, -5).
    const Vector expected[2] = {transformed(view, Vector(11, 0, -4, 1)), transformed(view, Vector(10, 3, -4, 1))};
    for (int i = 0; i < 2; ++i) {
        const Matrix& mv = visual->modelViews[i];
        for (int row = 0; row < 3; ++row) {
            // Neither the node's turn nor the camera's may be left in the matrix, so its upper 3 x
            // 3 part is the identity and the visual keeps facing the camera.
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(mv(row, column), row == column ? 1.0f : 0.0f, 1e-5f) << "unrotated in view space";
        }
        EXPECT_NEAR(mv(0, 3), expected[i].x, 1e-4f);
        EXPECT_NEAR(mv(1, 3), expected[i].y, 1e-4f);
        EXPECT_NEAR(mv(2, 3), expected[i].z, 1e-4f);
    }
    pools.release();
}

TEST_F(SpriteCrowdsTest, PointSpritesBlendAdditivelyWithTheirFillState)
{
    PointSpriteCrowd crowd;
    EXPECT_EQ(crowd.indexBuffer()->getPrimitiveType(), quarn::graphics::PrimitiveTypeContainer::POINT_LIST);
    EXPECT_TRUE(crowd.getVertexBuffer()->getFormat() == VertexFormat(13));
    // Read before setPointSize, so this is the default size.
    EXPECT_FLOAT_EQ(crowd.getPointSize(), 50.0f);
    crowd.setPointSize(8.0f);
    crowd.setDistanceAttenuation(2.0f, 30.0f, Vector(1, 0.5f, 0.25f, 0));
    auto* shader = dynamic_cast<quarn::graphics::Shader*>(crowd.getMaterial());
    ASSERT_NE(shader, nullptr);
    // Both setters above work on the fill state of the crowd's material. The limits 2 and 30 and
    // the attenuation factors are read back from there.
    quarn::graphics::FillState* fill = shader->getFillState();
    EXPECT_TRUE(fill->getPointSprites());
    EXPECT_FLOAT_EQ(fill->getPointSize(), 8.0f);
    EXPECT_FLOAT_EQ(fill->getMinPointSize(), 2.0f);
    EXPECT_FLOAT_EQ(fill->getMaxPointSize(), 30.0f);
    EXPECT_FLOAT_EQ(fill->getPointDistanceAttenuation().y, 0.5f);
    // A destination factor of one keeps the whole background colour, so overlapping sprites add up
    // instead of covering each other.
    EXPECT_EQ(shader->getOrCreateAlphaBlendState()->getDestinationFactor(),
        quarn::graphics::AlphaBlendState::BLEND_ONE);
}

} // namespace quarn::visuals::test
