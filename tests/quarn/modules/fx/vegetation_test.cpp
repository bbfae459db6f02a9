#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "quarn/graphics/image.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/math/random.h"
#include "quarn/modules/fx/vegetation.h"
#include "quarn/modules/fx/vegetationbsptree.h"
#include "quarn/objects/box.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/render/renderjob.h"
#include "quarn/render/renderpools.h"
#include "quarn/render/renderqueuestate.h"
#include "quarn/render/renderrequest.h"
#include "quarn/scene/terrain/terrain.h"
#include "quarn/startup/randomseeds.h"
#include "tests/quarn/objects/primitivefixture.h"

namespace quarn::fx {
namespace {

using quarn::math::Vector;

class VegetationTest : public quarn::objects::test::PrimitiveFixture
{
protected:
    void TearDown() override
    {
        quarn::startup::RandomSeeds::clearFixedSeed();
        PrimitiveFixture::TearDown();
    }

    // Items at pseudo-random spots in a 100-unit cube, each with its index
    // as its scale, so every item can be told apart.
    static void fill(VegetationBSPTree& tree, unsigned count, std::uint64_t seed = 7)
    {
        quarn::math::Random random(seed);
        for (unsigned i = 0; i < count; ++i) {
            const Vector at(float(random.next() * 100), float(random.next() * 100), float(random.next() * 100), 1);
            tree.addInstance(at, float(i), 0.0f);
        }
        tree.buildTree();
    }

    static std::multiset<float> scalesIn(const VegetationBSPTree& tree, const Vector& lo, const Vector& hi)
    {
        std::multiset<float> out;
        tree.query(lo, hi, [&out](const VegetationItem& item) { out.insert(item.scale); });
        return out;
    }
};

// The 17-item tree: a left leaf of 8 after the root, a right side of 9 that
// is an inner node of its own, reached through a byte offset that 12-byte
// units could not express (12 + 8 * 28 = 236 bytes).
TEST_F(VegetationTest, SeventeenItemsSplitIntoALeafAndAnInnerNode)
{
    VegetationBSPTree tree;
    for (int i = 0; i < 17; ++i)
        tree.addInstance(Vector(float(i), 0, 0, 1), float(i), 0.0f);
    tree.buildTree();
    const std::vector<std::uint8_t>& block = tree.getTree();
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block[0], 0) << "split along x, the longest side";
    EXPECT_EQ(block[1], 8);
    EXPECT_EQ(block[2], 0) << "nine items are not below the right leaf limit";
    std::uint32_t offset = 0;
    std::memcpy(&offset, &block[4], 4);
    EXPECT_EQ(offset, 12u + 8u * 28u);
    float split = 0;
    std::memcpy(&split, &block[8], 4);
    EXPECT_FLOAT_EQ(split, 8.0f);
    EXPECT_EQ(block[offset + 1], 4);
    EXPECT_EQ(block[offset + 2], 5);

    EXPECT_EQ(scalesIn(tree, Vector(-1, -1, -1, 1), Vector(20, 1, 1, 1)).size(), 17u);
    // Only the leaf holding 12 is reached; it holds 12 to 16.
    EXPECT_EQ(scalesIn(tree, Vector(15.5f, -1, -1, 1), Vector(16, 1, 1, 1)),
        (std::multiset<float>{12, 13, 14, 15, 16}));
}

// Every size from none to many: a box over everything returns every item
// once, and a small box returns at least the items inside it.
TEST_F(VegetationTest, TreesOfAnySizeReturnEveryItemInTheBox)
{
    for (unsigned count : {0u, 1u, 2u, 3u, 17u, 18u, 100u, 1000u, 10000u}) {
        VegetationBSPTree tree;
        fill(tree, count);
        EXPECT_EQ(tree.getTree().empty(), count < 2) << count;
        const auto all = scalesIn(tree, Vector(-1, -1, -1, 1), Vector(101, 101, 101, 1));
        EXPECT_EQ(all.size(), count < 2 ? 0u : count) << "one item makes no tree";

        const Vector lo(20, 30, 40, 1), hi(45, 60, 55, 1);
        const auto found = scalesIn(tree, lo, hi);
        for (const VegetationItem& item : tree.getItems()) {
            const bool inside = item.x >= lo.x && item.x <= hi.x && item.y >= lo.y && item.y <= hi.y &&
                                item.z >= lo.z && item.z <= hi.z;
            if (inside && count >= 2) {
                EXPECT_EQ(found.count(item.scale), 1u) << count << " items, item " << item.scale;
            }
        }
    }
}

TEST_F(VegetationTest, BoundsAndCopies)
{
    VegetationBSPTree tree;
    fill(tree, 50);
    Vector lo, hi;
    tree.getBoundingBox(lo, hi);
    for (const VegetationItem& item : tree.getItems()) {
        EXPECT_LE(lo.x, item.x);
        EXPECT_GE(hi.z, item.z);
    }
    quarn::objects::NodeRefPtr copy(tree.clone());
    auto* copied = static_cast<VegetationBSPTree*>(copy.get());
    EXPECT_EQ(copied->getItems().size(), 50u);
    EXPECT_TRUE(copied->getTree().empty()) << "a copy builds its own tree";
}

// A terrain steeper than the limit everywhere takes nothing; a flat one
// takes every plant at the offset above the ground.
TEST_F(VegetationTest, PlacementFollowsTheSlopeLimit)
{
    quarn::startup::RandomSeeds::setFixedSeed(11);
    quarn::objects::TerrainRefPtr terrain(new quarn::objects::Terrain);
    terrain->resize(32, 32, 33, 33);
    std::vector<float> heights(33 * 33);
    for (int row = 0; row < 33; ++row)
        for (int column = 0; column < 33; ++column)
            heights[row * 33 + column] = float(column);
    terrain->setHeights(heights.data());
    VegetationBSPTree steep;
    steep.addInstances(*terrain, 0.5f, 10);
    EXPECT_TRUE(steep.getItems().empty());

    std::fill(heights.begin(), heights.end(), 2.0f);
    terrain->setHeights(heights.data());
    VegetationBSPTree flat;
    flat.addInstances(*terrain, 0.5f, 10);
    ASSERT_EQ(flat.getItems().size(), 10u);
    for (const VegetationItem& item : flat.getItems()) {
        EXPECT_FLOAT_EQ(item.y, 2.5f);
        EXPECT_GE(item.x, -16.0f);
        EXPECT_LE(item.x, 15.0f);
    }
}

// A grey density map: dark pixels place nothing, bright ones one plant each,
// scaled and lifted by their brightness; an empty map is refused.
TEST_F(VegetationTest, DensityMapsPlaceOnePlantPerBrightPixel)
{
    quarn::startup::RandomSeeds::setFixedSeed(5);
    quarn::objects::TerrainRefPtr terrain(new quarn::objects::Terrain);
    terrain->resize(32, 32, 33, 33);
    // Grey bytes, converted to colour before reading: 2 bright of 4.
    const std::uint8_t grey[4] = {255, 76, 0, 204};
    quarn::graphics::Image map(grey, 2, 2, quarn::graphics::PixelFormat::GRAYSCALE);
    VegetationBSPTree tree;
    tree.addInstancesFromMap(*terrain, map, 10.0f);
    ASSERT_EQ(tree.getItems().size(), 2u);
    EXPECT_NEAR(tree.getItems()[0].scale, 1.0f, 1e-3f);
    EXPECT_NEAR(tree.getItems()[0].y, 10.0f, 1e-2f);
    EXPECT_NEAR(tree.getItems()[1].scale, 0.8f, 1e-2f);
    for (const VegetationItem& item : tree.getItems()) {
        EXPECT_GE(item.x, -16.0f);
        EXPECT_LE(item.z, 16.0f);
    }

    quarn::graphics::Image empty;
    EXPECT_THROW(tree.addInstancesFromMap(*terrain, empty, 1.0f), quarn::core::Exception);
}

// 100 plants take three batches of 40, 40 and 20; each batch job draws the
// four quads of each of its instances and carries its placements.
TEST_F(VegetationTest, BatchesOfFortyDrawFourQuadsPerInstance)
{
    quarn::core::RefPtr<Vegetation> vegetation(new Vegetation);
    quarn::core::RefPtr<quarn::objects::Box> card(new quarn::objects::Box(1, 1, 0));
    vegetation->setVisual(card.get());
    for (int i = 0; i < 100; ++i) {
        const float at[3] = {float(i), 0, 0};
        vegetation->addInstance(at, 2.0f, 0.0f, 1.0f);
    }
    vegetation->updateMeshIfDirty();
    EXPECT_EQ(vegetation->getBatchCount(), 3u);
    ASSERT_NE(vegetation->indexBuffer(), nullptr);
    EXPECT_EQ(vegetation->indexBuffer()->getIndexCount(), 40u * 24u) << "160 quads of two triangles";

    quarn::render::RenderQueueState state;
    quarn::render::RenderRequest request;
    request.state = &state;
    request.pools = &state.pools;
    request.distance = 50.0f;
    vegetation->addToRenderQueue(request);
    ASSERT_EQ(state.jobs.size(), 3u);
    const int expected[3] = {40 * 24, 40 * 24, 20 * 24};
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(state.jobs[b]->count, expected[b]);
        EXPECT_FLOAT_EQ(state.jobs[b]->depth, 50.0f - float(b));
    }
    const auto& last = vegetation->getBatchUniform(2)->get();
    ASSERT_EQ(last.size(), 80u);
    EXPECT_FLOAT_EQ(last[0].x, 80.0f);
    EXPECT_FLOAT_EQ(last[0].w, 2.0f);
    EXPECT_FLOAT_EQ(last[1].y, 1.0f);
    state.pools.release();
}

TEST_F(VegetationTest, ScriptsFindBothClassesByName)
{
    auto& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* tree = registry.getTypeByName("quarn::fx::VegetationBSPTree");
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree->findOwnMethod("addInstances"), nullptr);
    EXPECT_NE(tree->findOwnMethod("addInstancesFromMap"), nullptr);
    quarn::reflect::Type* vegetation = registry.getTypeByName("quarn::fx::Vegetation");
    ASSERT_NE(vegetation, nullptr);
    EXPECT_TRUE(vegetation->isDerivedFrom(registry.getTypeByName("quarn::visuals::InstanceCrowd")));
}

} // namespace
} // namespace quarn::fx
