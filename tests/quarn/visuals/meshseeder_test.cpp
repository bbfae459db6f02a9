/*
 * Checks how instances are placed, turned and baked into quads, and how a crowd shares its parts
 * with a clone. The seeder is driven by a loop that hands it an index until the index reaches its
 * count; the baking tests pass the collected records on to a target grid. Placement is random, so
 * the tests that compare it fix the seed first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "quarn/objects/box.h"
#include "quarn/objects/grid.h"
#include "quarn/objects/submesh.h"
#include "quarn/scene/terrain/terrain.h"
#include "quarn/startup/randomseeds.h"
#include "quarn/visuals/crowd.h"
#include "quarn/visuals/meshseeder.h"
#include "tests/quarn/objects/primitivefixture.h"

namespace quarn::visuals::test {

using quarn::core::RefPtr;
using quarn::math::Matrix;
using quarn::math::Vector;
using quarn::objects::test::PrimitiveFixture;

class MeshSeederTest : public PrimitiveFixture
{
protected:
    // The fixed seed is global state and would otherwise carry over into later tests of the same
    // process.
    void TearDown() override
    {
        quarn::startup::RandomSeeds::clearFixedSeed();
        PrimitiveFixture::TearDown();
    }

    // The turn about the y axis, from its sine and cosine entries. A uniform positive scale
    // cancels out in atan2.
    static float angleOf(const Matrix& m) { return std::atan2(m(0, 2), m(0, 0)); }

    // The seeder advances the index itself and leaves it alone until the last copy of a position
    // is out, so this loop has no increment. The recorded indices are the values after each call.
    static std::vector<Matrix> run(TerrainMeshSeeder& seeder, std::vector<unsigned>* indices = nullptr)
    {
        std::vector<Matrix> out;
        unsigned index = 0;
        while (index < seeder.getCount()) {
            Matrix m;
            seeder.seed(index, m);
            out.push_back(m);
            if (indices)
                indices->push_back(index);
        }
        return out;
    }
};

TEST_F(MeshSeederTest, CopiesOfAPositionTurnByEvenSteps)
{
    quarn::startup::RandomSeeds::setFixedSeed(42);
    RefPtr<quarn::objects::Terrain> terrain = new quarn::objects::Terrain;
    terrain->resize(64, 64, 0, 0);
    TerrainMeshSeeder seeder;
    seeder.setTerrain(terrain.get());
    seeder.setCount(2);
    seeder.setIntersectionCount(2);
    seeder.setOffset(0.5f);
    std::vector<unsigned> indices;
    const std::vector<Matrix> out = run(seeder, &indices);
    // Each of the 2 positions gets the instance itself and 2 crossing copies: 2 * 3 = 6. The index
    // therefore moves on at the third and the sixth call.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(indices, (std::vector<unsigned>{0, 0, 1, 1, 1, 2}));
    const float step = 2.0f * std::numbers::pi_v<float> / 3.0f;
    for (int copy = 1; copy < 3; ++copy) {
        EXPECT_FLOAT_EQ(out[copy](0, 3), out[0](0, 3));
        // Angles from atan2 jump at half a turn. From 150 to -90 degrees the raw difference is
        // 240; remainder brings it to -120, whose size is the expected third of a turn.
        float turn = std::remainder(std::fabs(angleOf(out[copy]) - angleOf(out[copy - 1])), 2.0f * std::numbers::pi_v<float>);
        EXPECT_NEAR(std::fabs(turn), step, 1e-4f);
    }
    // Positions stay within half the terrain's size of 64 around the origin.
    for (const Matrix& m : out) {
        EXPECT_FLOAT_EQ(m(1, 3), 0.5f);
        EXPECT_LE(std::fabs(m(0, 3)), 32.0f);
        EXPECT_LE(std::fabs(m(2, 3)), 32.0f);
    }

    // A fixed seed repeats the placement.
    quarn::startup::RandomSeeds::setFixedSeed(42);
    TerrainMeshSeeder again;
    again.setTerrain(terrain.get());
    again.setCount(2);
    again.setIntersectionCount(2);
    again.setOffset(0.5f);
    const std::vector<Matrix> repeated = run(again);
    // Entry 3 is the first copy of the second position, so the repeat has to hold beyond the first
    // random draw.
    EXPECT_EQ(repeated[3](0, 3), out[3](0, 3));
    EXPECT_EQ(repeated[3](2, 3), out[3](2, 3));
}

TEST_F(MeshSeederTest, WithoutTerrainInstancesStandAtTheOffset)
{
    TerrainMeshSeeder seeder;
    seeder.setOffset(3);
    seeder.setIntersectionCount(3);
    seeder.setCount(1);
    const std::vector<Matrix> out = run(seeder);
    // One position with 3 extra copies, a quarter turn apart. Comparing cosines leaves the
    // direction of turning open.
    ASSERT_EQ(out.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_VEC3(Vector(out[i](0, 3), out[i](1, 3), out[i](2, 3), 1), 0, 3, 0);
        EXPECT_NEAR(std::cos(angleOf(out[i])), std::cos(i * std::numbers::pi_v<float> / 2), 1e-5f);
    }
    seeder.setCount(0);
    EXPECT_TRUE(run(seeder).empty());
}

TEST_F(MeshSeederTest, BakedQuadsSpanGridsAndOtherVisualsAlike)
{
    TerrainMeshSeeder seeder;
    seeder.setCount(2);
    seeder.setOffset(1);
    RefPtr<quarn::objects::Grid> card = new quarn::objects::Grid(4, 2, 2, 2);
    card->updateMeshIfDirty();
    InstanceRecords records;
    collectInstances(seeder, card.get(), records);
    ASSERT_EQ(records.size(), 2u);

    RefPtr<quarn::objects::Grid> target = new quarn::objects::Grid;
    bakeInstanceQuads(records, *target, quarn::core::Identifier("index"));
    ASSERT_EQ(target->getVertexBuffer()->getVertexCount(), 8u);
    // Corners are in the card's own space: a width of 4 gives x from -2 to 2 and a height of 2
    // gives y from 0 to 2. The seeder's offset of 1 does not show in them.
    EXPECT_VEC3(attribute(*target, 0, quarn::graphics::VertexFormat::SLOT_POSITION), -2, 0, 0);
    EXPECT_VEC3(attribute(*target, 2, quarn::graphics::VertexFormat::SLOT_POSITION), 2, 2, 0);
    EXPECT_VEC3(attribute(*target, 2, quarn::graphics::VertexFormat::SLOT_TEXTURE_COORD0, 2), 1, 1, 0);
    const std::vector<std::uint32_t> list = indices(*target->getSubMeshes().front()->getIndexBuffer());
    // The second quad repeats the pattern of the first, raised by its 4 vertices.
    EXPECT_EQ(list, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));

    // A visual that is not a grid spans its extent instead.
    RefPtr<quarn::objects::Box> box = new quarn::objects::Box;
    box->updateMeshIfDirty();
    InstanceRecords boxes;
    collectInstances(seeder, box.get(), boxes);
    bakeInstanceQuads(boxes, *target);
    Vector lo, hi;
    box->getExtent(lo, hi);
    // The target is used again, so this also shows that baking replaces the earlier quads.
    EXPECT_NEAR(attribute(*target, 1, quarn::graphics::VertexFormat::SLOT_POSITION).x, (hi.x - lo.x) / 2, 1e-5f);

    // With no records the sub-mesh remains and only its contents go, so front() is still valid.
    bakeInstanceQuads({}, *target);
    EXPECT_EQ(target->getVertexBuffer()->getVertexCount(), 0u);
    EXPECT_EQ(target->getSubMeshes().front()->getIndexBuffer()->getIndexCount(), 0u);
}

TEST_F(MeshSeederTest, InstanceCrowdRefusesItselfAndSharesOnClone)
{
    RefPtr<InstanceCrowd> crowd = new InstanceCrowd;
    RefPtr<quarn::objects::Grid> card = new quarn::objects::Grid;
    crowd->setVisual(card.get());
    // A crowd that held itself would be a reference cycle; the call leaves the earlier visual in
    // place.
    crowd->setVisual(crowd.get());
    EXPECT_EQ(crowd->getVisual(), card.get());

    struct Counter : CrowdController {
        int calls = 0;
        void update(double, double) override { ++calls; }
    };
    RefPtr<Counter> controller = new Counter;
    crowd->setController(controller.get());
    RefPtr<InstanceCrowd> copy = static_cast<InstanceCrowd*>(crowd->clone());
    EXPECT_EQ(copy->getVisual(), card.get());
    copy->update(0, 0.1);
    crowd->update(0, 0.1);
    // One call from the copy and one from the original arrive at the same controller.
    EXPECT_EQ(controller->calls, 2);
}

} // namespace quarn::visuals::test
