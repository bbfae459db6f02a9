#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/math/frustum.h"
#include "quarn/math/matrix.h"
#include "quarn/math/ray.h"
#include "quarn/scene/terrain/terrain.h"
#include "quarn/scene/terrain/terrainexception.h"
#include "tests/quarn/objects/primitivefixture.h"

namespace quarn::objects::test {

using quarn::core::RefPtr;
using quarn::graphics::IndexBuffer;
using quarn::math::Vector;

class TerrainTest : public PrimitiveFixture
{
protected:
    // A terrain whose heixel (c, r) holds f(c, r).
    template <typename F>
    static RefPtr<Terrain> make(float size, unsigned resolution, F f)
    {
        RefPtr<Terrain> terrain = new Terrain;
        terrain->resize(size, size, resolution, resolution);
        std::vector<float> heights(std::size_t(resolution) * resolution);
        for (unsigned r = 0; r < resolution; ++r)
            for (unsigned c = 0; c < resolution; ++c)
                heights[r * resolution + c] = f(int(c), int(r));
        terrain->setHeights(heights.data());
        return terrain;
    }
    static RefPtr<Terrain> flat(float size = 64.0f, unsigned resolution = 0)
    {
        return make(size, resolution ? resolution : unsigned(size) + 1, [](int, int) { return 0.0f; });
    }
};

TEST_F(TerrainTest, ResizeCutsPatchesUnderNamedChildren)
{
    RefPtr<Terrain> terrain = new Terrain;
    terrain->resize(64, 64, 0, 0);
    EXPECT_EQ(terrain->HeightMap::getWidth(), 65);
    ASSERT_EQ(terrain->getPatches().size(), 4u);
    const float centres[4][2] = {{-16, -16}, {16, -16}, {-16, 16}, {16, 16}};
    for (int i = 0; i < 4; ++i) {
        Node* child = terrain->getChildren()[std::size_t(i)].get();
        EXPECT_EQ(child->getName(), "Patch" + std::to_string(i));
        EXPECT_EQ(child->getVisual(), terrain->getPatches()[std::size_t(i)].get());
        EXPECT_VEC3(child->getTranslation(), centres[i][0], 0, centres[i][1]);
        EXPECT_FLOAT_EQ(terrain->getPatches()[std::size_t(i)]->getWidth(), 32.0f);
    }
    TerrainPatch* first = terrain->getPatch(1, 1);
    terrain->resize(64, 64, 65, 65);
    EXPECT_EQ(terrain->getPatch(1, 1), first);
}

TEST_F(TerrainTest, ResizeRefusesResolutionsThatAreNotWholePatches)
{
    struct Case { float size; unsigned width, height; };
    const Case cases[] = {{10, 40, 65}, {64, 65, 50}, {0, 0, 0}, {1, 1, 1}, {1e6f, 65537, 65537}};
    for (const Case& c : cases) {
        RefPtr<Terrain> terrain = new Terrain;
        try {
            terrain->resize(c.size, c.size, c.width, c.height);
            ADD_FAILURE() << c.width << "x" << c.height << " accepted";
        } catch (const TerrainRangeException& e) {
            EXPECT_EQ(e.getMessage(), "Terrain resolutions must be a multiple of 32, plus 1!");
        }
        EXPECT_TRUE(terrain->getPatches().empty());
        EXPECT_EQ(terrain->HeightMap::getWidth(), 0);
    }
}

TEST_F(TerrainTest, SixSharedStripsStepThroughThePatchGrid)
{
    RefPtr<Terrain> terrain = flat();
    const std::uint32_t counts[6] = {2174, 574, 158, 46, 14, 4};
    for (unsigned level = 0; level < 6; ++level) {
        IndexBuffer* buffer = terrain->lod(level);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->getPrimitiveType(), IndexBuffer::TRIANGLE_STRIP);
        const std::vector<std::uint32_t> strip = indices(*buffer);
        ASSERT_EQ(strip.size(), counts[level]);
        EXPECT_EQ(*std::max_element(strip.begin(), strip.end()), 33u * 33u - 1u);
        const std::uint32_t step = 1u << level;
        EXPECT_EQ(strip[0], 0u);
        EXPECT_EQ(strip[1], step * 33);
        EXPECT_EQ(strip[2], step);
    }
    // The row joint: two degenerate indices between strip rows.
    const std::vector<std::uint32_t> strip = indices(*terrain->lod(4));
    EXPECT_EQ((std::vector<std::uint32_t>(strip.begin() + 6, strip.begin() + 8)), (std::vector<std::uint32_t>{16 * 33 + 32, 16 * 33}));
    EXPECT_EQ(terrain->lod(6), nullptr);
    RefPtr<Terrain> other = flat();
    EXPECT_NE(other->lod(0), terrain->lod(0));
    EXPECT_EQ(terrain->getPatch(2, 0), nullptr);
    EXPECT_EQ(terrain->getPatch(0, -1), nullptr);
    EXPECT_EQ((RefPtr<Terrain>(new Terrain))->getPatch(0, 0), nullptr);
}

TEST_F(TerrainTest, HeightNormalClipAndAdjustQueries)
{
    RefPtr<Terrain> slope = make(64, 65, [](int c, int) { return float(c) * 0.5f; });
    EXPECT_NEAR(slope->getHeight(-32, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(slope->getHeight(-31.5f, 3), 0.25f, 1e-5f);
    EXPECT_NEAR(slope->getPoint(0, 0).y, 16.0f, 1e-5f);
    const Vector n = slope->getNormal(0, 0);
    EXPECT_VEC3(n, -0.5f / std::sqrt(1.25f), 1.0f / std::sqrt(1.25f), 0.0f);

    RefPtr<Terrain> level = flat();
    EXPECT_VEC3(level->getNormal(3, -7), 0, 1, 0);
    EXPECT_VEC3(level->clip(Vector(1000, 5, -1000, 1)), 32, 5, -32);
    EXPECT_VEC3(level->clip(Vector(3, 5, 4, 1)), 3, 5, 4);

    RefPtr<Node> box = new Node;
    box->setTranslationXYZ(0, 10, 0);
    EXPECT_FLOAT_EQ(slope->adjustHeight(0, 0, box.get(), Terrain::PIVOT_ADJUST), 16.0f);
    EXPECT_FLOAT_EQ(slope->adjustHeight(0, 0, box.get(), Terrain::DISABLE_ADJUST), 10.0f);
}

TEST_F(TerrainTest, InfluencesShareOneUnitOfWeight)
{
    RefPtr<Terrain> terrain = flat();
    TerrainBrush a, b;
    terrain->addInfluence(a, 5, 6, 0.7f);
    terrain->addInfluence(b, 5, 6, 0.7f);
    EXPECT_NEAR(terrain->getInfluence(a, 5, 6), 0.3f, 1e-6f);
    EXPECT_NEAR(terrain->getInfluence(b, 5, 6), 0.7f, 1e-6f);
    terrain->addInfluence(b, 5, 6, 0.5f);
    EXPECT_EQ(terrain->getInfluence(a, 5, 6), 0.0f);
    EXPECT_EQ(terrain->getInfluence(b, 5, 6), 1.0f);
    terrain->addInfluence(b, 5, 6, -1.0f);
    EXPECT_EQ(terrain->getInfluence(b, 5, 6), 0.0f);
    terrain->addInfluence(a, -1, 0, 1.0f);
    terrain->addInfluence(a, 64, 0, 1.0f);
    EXPECT_EQ(terrain->getInfluence(a, -1, 0), 0.0f);
    EXPECT_EQ(terrain->getInfluence(a, 64, 0), 0.0f);
}

TEST_F(TerrainTest, CloneOwnsItsInfluencesAndPatches)
{
    RefPtr<Terrain> source = make(64, 65, [](int c, int r) { return float(c + r); });
    TerrainBrush a, b;
    source->addInfluence(a, 1, 1, 0.2f);
    source->addInfluence(b, 1, 1, 0.3f);
    RefPtr<Terrain> copy = static_cast<Terrain*>(source->clone());
    EXPECT_FLOAT_EQ(copy->getInfluence(a, 1, 1), 0.2f);
    EXPECT_FLOAT_EQ(copy->getInfluence(b, 1, 1), 0.3f);
    // The copied list runs in reverse: adding to a now trims b, not the other way.
    copy->addInfluence(a, 1, 1, 0.7f);
    EXPECT_NEAR(copy->getInfluence(b, 1, 1), 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(source->getInfluence(a, 1, 1), 0.2f);

    ASSERT_EQ(copy->getPatches().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(copy->getPatches()[i], source->getPatches()[i]);
        EXPECT_EQ(copy->getPatches()[i]->getTerrain(), copy.get());
        EXPECT_EQ(copy->getChildren()[i]->getVisual(), copy->getPatches()[i].get());
    }
    source = nullptr;
    Vector lo, hi;
    copy->getPatch(1, 1)->getExtent(lo, hi);
    EXPECT_FLOAT_EQ(hi.y, 128.0f);
    EXPECT_FLOAT_EQ(lo.y, 64.0f);
}

TEST_F(TerrainTest, QuadTreeReportsPatchesThatStraddleASplit)
{
    // Three patches a side: the middle row and column fit no quadrant.
    RefPtr<Terrain> terrain = flat(96);
    const quarn::math::Matrix view = quarn::math::Matrix::lookAtMatrix(Vector(0, 100, 0, 1), Vector(0, 0, 0, 1), Vector(0, 0, 1, 0));
    const quarn::math::Matrix projection = quarn::math::Matrix::orthogonalMatrix(-20, 20, 20, -20, 1, 200);
    const quarn::math::Frustum frustum(view, projection);
    auto& tree = const_cast<TerrainQuadTree&>(*terrain->getQuadTree());
    std::set<Node*> reported;
    std::set<Node*> visible;
    for (TerrainQuadTree* cell : tree.query(frustum, -1, 1)) {
        const bool whole = cell->isLeaf() || cell->code() != quarn::math::Frustum::CLASSIFICATION_INTERSECTING;
        for (const auto& node : whole ? cell->nodes() : cell->straddlers()) {
            reported.insert(node.get());
            if (cell->code() != 0)
                visible.insert(node.get());
        }
    }
    EXPECT_EQ(tree.code(), quarn::math::Frustum::CLASSIFICATION_INTERSECTING);
    EXPECT_EQ(reported.size(), 9u);
    EXPECT_TRUE(visible.count(terrain->findChild("Patch4")));
}

} // namespace quarn::objects::test
