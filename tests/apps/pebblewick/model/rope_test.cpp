/*
 * Checks the rope from its joint to its drawn tube. A rope builds its joint once both ends can be
 * reached and drops it when one leaves, while the visual turns the rope's course into rings of
 * vertices. The helpers read the vertex and index buffers back, so the tests judge the mesh that
 * would be drawn. The mesh has ten rings for each segment and nine vertices for each ring, which
 * the expected counts and offsets rely on.
 */
#include <cmath>
#include <cstring>

#include "apps/pebblewick/model/rope.h"
#include "apps/pebblewick/model/ropevisual.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::graphics::VertexAttribute;

// The positions of a rope visual's vertices.
std::vector<Vector> positionsOf(RopeVisual& visual)
{
    // The mesh is rebuilt only on request, so reading the buffers without this could show an older
    // state.
    visual.updateMeshIfDirty();
    quarn::graphics::VertexBuffer& buffer = *visual.getVertexBuffer();
    const auto& format = buffer.getFormat();
    const VertexAttribute* position = format.findAttribute(VertexAttribute::POSITION.getIdentifier());
    std::vector<Vector> out;
    quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
    const auto* data = static_cast<const std::uint8_t*>(lock.data());
    for (std::uint32_t v = 0; v < buffer.getCount(); ++v) {
        float p[3];
        // Vertex v starts at v times the stride, with the position at its offset inside. Copying
        // the bytes avoids any demand on the alignment of the data.
        std::memcpy(p, data + std::size_t(v) * format.getStride() + position->getOffset(), sizeof p);
        out.emplace_back(p[0], p[1], p[2]);
    }
    return out;
}

// The largest index of the sub-mesh, read at its element size.
std::uint32_t largestIndex(RopeVisual& visual)
{
    quarn::graphics::IndexBuffer& indices = *visual.getSubMeshes().front()->getIndexBuffer();
    quarn::graphics::DisplayBufferLock lock(indices, quarn::core::BufferBase::LOCK_READ);
    std::uint32_t largest = 0;
    for (std::uint32_t i = 0; i < indices.getCount(); ++i)
        largest = std::max(largest, quarn::graphics::IndexBuffer::readIndex(lock.data(), indices.getElementSize(), i));
    return largest;
}

// Every ring's nine vertices lie 0.025 from their centre: the tube is round.
void expectRoundTube(const std::vector<Vector>& p, const std::string& what)
{
    // Stops one ring short: with 150 rings it checks 0 to 148 and leaves out the last, which no
    // triangle uses.
    for (std::size_t ring = 0; ring + 1 < p.size() / 9; ++ring) {
        Vector centre(0.0f, 0.0f, 0.0f);
        // The centre is the mean of eight vertices, as the ninth closes the ring on the first;
        // counting it too would pull the centre to that side.
        for (int k = 0; k < 8; ++k)
            centre = Vector(centre.x + p[ring * 9 + k].x / 8, centre.y + p[ring * 9 + k].y / 8,
                            centre.z + p[ring * 9 + k].z / 8);
        for (int k = 0; k < 9; ++k) {
            const Vector& v = p[ring * 9 + k];
            const float d = Vector(v.x - centre.x, v.y - centre.y, v.z - centre.z).length();
            ASSERT_NEAR(d, RopeVisual::RADIUS, 2e-3f) << what << ", ring " << ring << ", vertex " << k;
        }
    }
}

using RopeTest = CrystalFixture;

TEST_F(RopeTest, ARopeHoldsTwoCrystalsAndDrawsItsTube)
{
    RefPtr<Crystal> top = addCrystal(Vector(0.0f, 10.0f, 0.0f), 5.0f, Entity::BO_STATIC, 0.5f, "top");
    RefPtr<Crystal> hanging = addCrystal(Vector(0.0f, 7.0f, 0.0f), 5.0f, Entity::BO_DYNAMIC, 0.5f, "hanging");
    // The anchors are offsets from the crystals: 10 - 0.5 = 9.5 above and 7 + 0.5 = 7.5 below,
    // which gives the length of 2 expected further on.
    RefPtr<Rope> rope = new Rope(top.get(), hanging.get(), Vector(0.0f, -0.5f, 0.0f), Vector(0.0f, 0.5f, 0.0f));
    ASSERT_TRUE(world->addEntity(rope.get()));
    ASSERT_NE(rope->getJoint(), nullptr);
    EXPECT_EQ(rope->getJoint()->getNodeCount(), 15);
    EXPECT_FLOAT_EQ(rope->getJoint()->getTotalMass(), 30.0f * 15.0f);
    EXPECT_NEAR(rope->getJoint()->getLength(), 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rope->elementMass(), 5.0f / 8.0f) << "one dynamic end";
    step(180);
    EXPECT_GT(hanging->getBody()->position().y, 4.0f) << "held, not fallen";

    RopeVisual& visual = *rope->getVisual();
    const std::vector<Vector> p = positionsOf(visual);
    // 15 segments times 10 rings give 150 rings.
    ASSERT_EQ(p.size(), 150u * 9u);
    // 148 pairs of neighbouring rings, each with 8 quads of 6 indices, make 7104. All 150 rings
    // would have 149 pairs, so the last ring is not joined.
    EXPECT_EQ(visual.getSubMeshes().front()->getIndexBuffer()->getCount(), 7104u);
    expectRoundTube(p, "hanging");
    EXPECT_EQ(rope->getNode()->getParent(), &stage.root());

    // One end leaves: the joint goes, the rope stays in the world.
    world->removeEntity(hanging.get());
    EXPECT_EQ(rope->getJoint(), nullptr);
    EXPECT_EQ(rope->getNode()->getParent(), nullptr);
    EXPECT_NE(rope->getWorldModel(), nullptr);
}

TEST_F(RopeTest, ARopeWaitsForItsSecondEndAndReachesWorldPoints)
{
    RefPtr<Crystal> first = addCrystal(Vector(0.0f, 10.0f, 0.0f), 5.0f, Entity::BO_STATIC, 0.5f, "first");
    RefPtr<Crystal> second = new Crystal;
    // The second crystal has a node but is not in the world yet, so the rope has nothing to fasten
    // to.
    second->setNode(boxNode(Vector(3.0f, 10.0f, 0.0f)).get());
    RefPtr<Rope> rope = new Rope(first.get(), second.get(), Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 0.0f, 0.0f));
    world->addEntity(rope.get());
    EXPECT_EQ(rope->getJoint(), nullptr);
    world->addEntity(second.get());
    EXPECT_NE(rope->getJoint(), nullptr) << "built when the second end arrives";

    // A rope to a fixed point along (1, 1, 1), where a rotated copy of the
    // tangent is the tangent itself.
    RefPtr<Rope> diagonal = new Rope;
    // With no crystal given, the vector is a point in the world instead of an offset.
    diagonal->setConnection1(nullptr, Vector(0.0f, 0.0f, 0.0f, 1.0f));
    diagonal->setConnection2(nullptr, Vector(3.0f, 3.0f, 3.0f, 1.0f));
    world->addEntity(diagonal.get());
    ASSERT_NE(diagonal->getJoint(), nullptr);
    const std::vector<Vector> p = positionsOf(*diagonal->getVisual());
    expectRoundTube(p, "diagonal");
    // Vertices 0 and 4 lie opposite each other on the first ring, so their x values add up to
    // twice the centre's, which is 0.
    EXPECT_NEAR(p.front().x + p[4].x, 0.0f, 1e-3f) << "rings around the start";
    // Size minus 5 is vertex 4 of the last ring. It may be off by the tube's radius of 0.025,
    // hence the tolerance of 0.03.
    EXPECT_NEAR(p[p.size() - 5].y, 3.0f, 0.03f) << "and around the end";
}

TEST_F(RopeTest, LongRopesIndexPast65535AndShortOnesAreRefused)
{
    RefPtr<Rope> rope = new Rope;
    rope->setConnection2(nullptr, Vector(30.0f, 0.0f, 0.0f, 1.0f));
    // The two counts lie on either side of the 16-bit index range: 728 * 90 = 65520 vertices still
    // fit, 729 * 90 = 65610 do not and need 4-byte indices.
    for (int segments : {728, 729}) {
        rope->setSegments(segments);
        world->addEntity(rope.get());
        RopeVisual& visual = *rope->getVisual();
        const std::vector<Vector> p = positionsOf(visual);
        ASSERT_EQ(p.size(), std::size_t(segments) * 90);
        EXPECT_EQ(visual.getSubMeshes().front()->getIndexBuffer()->getElementSize(), segments == 729 ? 4u : 2u);
        // The last joined ring ends just before the final nine vertices, at size minus 10: 65510
        // for 728 segments and 65600 for 729.
        EXPECT_EQ(largestIndex(visual), p.size() - 10) << "the last joined ring is reached";
        EXPECT_NEAR(p[p.size() - 5].x, 30.0f, 0.05f);
        // Taken out so that the next pass adds the rope afresh with its new segment count.
        world->removeEntity(rope.get());
    }

    // Counted before the refused rope, so that a joint left behind by the failed build would show.
    const std::size_t joints = stage.space().getJoints().size();
    rope->setSegments(1);
    EXPECT_FALSE(world->addEntity(rope.get())) << "fewer than two segments";
    EXPECT_EQ(stage.space().getJoints().size(), joints) << "no half-built joint is left";
    EXPECT_EQ(rope->getWorldModel(), nullptr);
    try {
        // Called directly, build() lets the exception out, where addEntity() reported the refusal
        // by returning false.
        rope->build();
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ(error.getMessage(), "RopeJoint must have >=2 Elements\n");
    }
}

TEST_F(RopeTest, AVisualWithoutItsEndsIsACollapsedTube)
{
    RefPtr<Crystal> first = addCrystal(Vector(0.0f, 10.0f, 0.0f), 5.0f, Entity::BO_STATIC, 0.5f, "first");
    RefPtr<Crystal> second = addCrystal(Vector(2.0f, 10.0f, 0.0f), 5.0f, Entity::BO_STATIC, 0.5f, "second");
    RefPtr<Rope> rope = new Rope(first.get(), second.get(), Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 0.0f, 0.0f));
    world->addEntity(rope.get());
    // An own reference, so the visual can still be used whatever the rope does with it once its
    // end is gone.
    quarn::core::RefPtr<RopeVisual> visual = rope->getVisual();
    world->removeEntity(second.get());
    // Updated by hand, since a rope that lost an end has its node taken out of the scene.
    visual->update(0.0, STEP);
    // Each vertex must lie exactly at the origin, not where the rope last hung.
    for (const Vector& v : positionsOf(*visual))
        ASSERT_EQ(v.lengthsq(), 0.0f);
}

} // namespace
} // namespace quarn::pebblewick::test
