/*
 * Tests BulletDebugDraw without a graphics device, looking straight at the vertices it collects.
 * Single lines gather as pending vertices in one line batch; drawWorld has Bullet draw a whole
 * space and commits the result, which updateMeshIfDirty then copies into buffers.
 */
#include "quarn/modules/bullet/bulletdebugdraw.h"

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "tests/quarn/modules/bullet/bulletfixtures.h"
#include "tests/support/logcapture.h"

namespace quarn::bullet::test {
namespace {

class BulletDebugDrawTest : public BulletFixture
{
protected:
    BulletDebugDraw drawer;
};

TEST_F(BulletDebugDrawTest, ModeStartsWithWireframeAndNormals)
{
    // 16385 is 1 for the wireframe plus 16384 for the normals, both Bullet debug flags.
    EXPECT_EQ(drawer.getDebugMode(), 16385);
    drawer.setDebugMode(0);
    EXPECT_EQ(drawer.getDebugMode(), 0);
}

TEST_F(BulletDebugDrawTest, OneColourLineGivesTwoVerticesOfIt)
{
    drawer.drawLine(btVector3(1, 2, 3), btVector3(4, 5, 6), btVector3(0.5f, 0.25f, 1.0f));
    auto* batch = drawer.lines()->getLineBatch();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getSubMesh()->getIndexBuffer()->getPrimitiveType(), quarn::graphics::IndexBuffer::LINE_LIST);
    const auto& pending = batch->getPending();
    // A line drawn by hand stays pending, as nothing commits it here. The second vertex is the
    // line's end, hence z = 6.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].z, 6.0f);
    for (const auto& vertex : pending) {
        EXPECT_EQ(vertex.rgba[1], quarn::visuals::ImmediateModeVisual::colorByte(0.25f));
        EXPECT_EQ(vertex.rgba[3], 255) << "alpha 1";
    }
    drawer.drawLine(btVector3(0, 0, 0), btVector3(1, 1, 1), btVector3(1, 1, 1));
    EXPECT_EQ(drawer.lines()->getBatches().size(), 1u) << "one growing line batch";
    quarn::test::LogCapture log;
    drawer.reportErrorWarning("odd shape");
    EXPECT_TRUE(log.contains("[bulletdebugdraw:"));
    EXPECT_TRUE(log.contains("odd shape"));
}

TEST_F(BulletDebugDrawTest, WorldDrawsItsShapesIntoTheLineBatch)
{
    addBox(Vector(0.0f, 2.0f, 0.0f));
    drawer.drawWorld(*space);
    quarn::visuals::ImmediateModeVisual& lines = *drawer.lines();
    auto* batch = lines.getLineBatch();
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(batch->getPending().empty()) << "committed";
    ASSERT_GE(batch->getCommitted().size(), 24u) << "the twelve edges of the box";
    EXPECT_EQ(batch->getCommitted().size() % 2, 0u);
    // The world keeps no pointer to the drawer after the draw; the drawer is destroyed before the
    // space when the fixture goes.
    EXPECT_EQ(space->world()->getDebugDrawer(), nullptr);
    float highest = -1.0f;
    for (const auto& vertex : batch->getCommitted())
        highest = std::max(highest, vertex.y);
    // No step was simulated, so the box is still centred at 2 and its top is at 2 + 0.5.
    EXPECT_NEAR(highest, 2.5f, 0.1f) << "the top of the box";

    lines.updateMeshIfDirty();
    ASSERT_NE(lines.getVertexBuffer(), nullptr);
    // The vertex buffer may be larger than needed, but the index range must match the committed
    // vertices exactly.
    EXPECT_GE(lines.getVertexBuffer()->getVertexCount(), batch->getCommitted().size());
    EXPECT_EQ(batch->getSubMesh()->getIndexBuffer()->getRangeCount(), std::int32_t(batch->getCommitted().size()));

    // The next draw replaces the lines.
    space->removeBody(space->getBodies().front().get());
    drawer.drawWorld(*space);
    // The batch itself is reused with its contents cleared, so the pointer taken above still
    // holds.
    EXPECT_TRUE(batch->getCommitted().empty());
}

} // namespace
} // namespace quarn::bullet::test
