#include "quarn/modules/bullet/bulletdebugdraw.h"

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "quarn/graphics/displaybufferlock.h"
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
    EXPECT_EQ(drawer.getDebugMode(), 16385);
    drawer.setDebugMode(0);
    EXPECT_EQ(drawer.getDebugMode(), 0);
}

TEST_F(BulletDebugDrawTest, OneColourLineGivesTwoVerticesOfIt)
{
    drawer.drawLine(btVector3(1, 2, 3), btVector3(4, 5, 6), btVector3(0.5f, 0.25f, 1.0f));
    const auto& collected = drawer.lines()->collecting();
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[1].position.z, 6.0f);
    for (const BulletDebugLines::LineVertex& vertex : collected) {
        EXPECT_EQ(vertex.color.g, 0.25f);
        EXPECT_EQ(vertex.color.a, 1.0f);
    }
    quarn::test::LogCapture log;
    drawer.reportErrorWarning("odd shape");
    EXPECT_TRUE(log.contains("[bulletdebugdraw:"));
    EXPECT_TRUE(log.contains("odd shape"));
}

TEST_F(BulletDebugDrawTest, WorldDrawsItsShapesIntoTheLineList)
{
    addBox(Vector(0.0f, 2.0f, 0.0f));
    drawer.drawWorld(*space);
    BulletDebugLines& lines = *drawer.lines();
    EXPECT_TRUE(lines.collecting().empty()) << "committed";
    ASSERT_GE(lines.shown().size(), 24u) << "the twelve edges of the box";
    EXPECT_EQ(lines.shown().size() % 2, 0u);
    EXPECT_EQ(space->world()->getDebugDrawer(), nullptr);

    lines.updateMeshIfDirty();
    ASSERT_NE(lines.getVertexBuffer(), nullptr);
    EXPECT_EQ(lines.getVertexBuffer()->getVertexCount(), lines.shown().size());
    EXPECT_EQ(lines.indexBuffer()->getPrimitiveType(), quarn::graphics::IndexBuffer::LINE_LIST);
    EXPECT_EQ(lines.indexBuffer()->getIndexCount(), lines.shown().size());
    float highest = -1.0f;
    const quarn::graphics::VertexFormat& format = lines.getVertexBuffer()->getFormat();
    quarn::graphics::DisplayBufferLock lock(*lines.getVertexBuffer(), quarn::core::BufferBase::LOCK_READ);
    for (std::uint32_t i = 0; i < lines.getVertexBuffer()->getVertexCount(); ++i) {
        const auto* p = reinterpret_cast<const float*>(lock.data() + i * format.getStride() +
                                                       format.getOffset(quarn::graphics::VertexFormat::SLOT_POSITION));
        highest = std::max(highest, p[1]);
    }
    EXPECT_NEAR(highest, 2.5f, 0.1f) << "the top of the box";

    // The next draw replaces the lines.
    space->removeBody(space->getBodies().front().get());
    drawer.drawWorld(*space);
    EXPECT_TRUE(lines.shown().empty());
}

} // namespace
} // namespace quarn::bullet::test
