#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include <sstream>

#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/ray.h"
#include "quarn/scene/terrain/terrain.h"
#include "tests/quarn/objects/primitivefixture.h"

namespace quarn::objects::test {

using quarn::core::RefPtr;
using quarn::graphics::VertexFormat;
using quarn::math::Vector;

class TerrainPatchTest : public PrimitiveFixture
{
protected:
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
};

TEST_F(TerrainPatchTest, LevelOfDetailGrowsWithSquaredDistance)
{
    struct Case { float distance, scale; int level; };
    const Case cases[] = {{150, 1, 2}, {1000, 1, 5}, {99, 1, 0}, {1000, 0, 0}, {150, 0.5f, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(TerrainPatch::chooseLod(c.distance * c.distance, c.scale), c.level) << c.distance << " " << c.scale;
}

TEST_F(TerrainPatchTest, BoundsFollowTheHeights)
{
    RefPtr<Terrain> terrain = make(64, 65, [](int, int) { return 7.0f; });
    TerrainPatch* patch = terrain->getPatch(0, 1);
    Vector lo, hi;
    patch->getExtent(lo, hi);
    EXPECT_VEC3(lo, -16, 7, -16);
    EXPECT_VEC3(hi, 16, 7, 16);
    EXPECT_VEC3(patch->boundingSphereCenter(), 0, 7, 0);
    EXPECT_NEAR(patch->boundingSphereRadius(), std::sqrt(512.0f), 1e-4f);
    terrain->reset();
    patch->getExtent(lo, hi);
    EXPECT_EQ(hi.y, 0.0f);
}

TEST_F(TerrainPatchTest, VerticesCarryHeightsNormalsAndGroundFog)
{
    RefPtr<Terrain> terrain = make(64, 65, [](int c, int r) { return (c + r) % 2 ? 3.0f : 0.5f; });
    terrain->setGroundFog(true);
    terrain->setGroundFogLevel(2.0f);
    TerrainPatch* patch = terrain->getPatch(0, 0);
    patch->updateMeshIfDirty();
    ASSERT_EQ(patch->getVertexBuffer()->getVertexCount(), 33u * 33u);
    EXPECT_TRUE(patch->getVertexFormat().getFlags() & VertexFormat::VF_FOG_COORD);
    // The grid writes its first row at the far edge.
    EXPECT_VEC3(attribute(*patch, 0, VertexFormat::SLOT_POSITION), -16, 0.5f, 16);
    EXPECT_VEC3(attribute(*patch, 1, VertexFormat::SLOT_POSITION), -15, 3, 16);
    EXPECT_NEAR(attribute(*patch, 0, VertexFormat::SLOT_FOG_COORD, 1).x, 1.5f, 1e-6f);
    EXPECT_NEAR(attribute(*patch, 1, VertexFormat::SLOT_FOG_COORD, 1).x, 0.0f, 1e-6f);
    // The map border is flat; inside, the checkerboard cancels out too.
    EXPECT_VEC3(attribute(*patch, 0, VertexFormat::SLOT_NORMAL), 0, 1, 0);
    EXPECT_VEC3(TerrainPatch::heixelNormal(*terrain, 5, 5), 0, 1, 0);

    RefPtr<Terrain> ramp = make(64, 65, [](int c, int) { return float(c); });
    const Vector n = TerrainPatch::heixelNormal(*ramp, 10, 10);
    EXPECT_VEC3(n, -8.0f / std::sqrt(128.0f), 8.0f / std::sqrt(128.0f), 0.0f);
}

TEST_F(TerrainPatchTest, RayWalkUsesTheHeixelSpacing)
{
    // Two world units per heixel: a square of one unit would miss the ramp.
    RefPtr<Terrain> terrain = make(128, 65, [](int c, int) { return float(c); });
    TerrainPatch* patch = terrain->getPatch(1, 0);
    const Vector origin(33, 500, -40, 1);
    const quarn::math::Ray ray(origin - patch->getPosition() + patch->getPosition(), Vector(0, -1, 0, 0));
    const auto& hits = patch->intersect(ray, nullptr);
    ASSERT_FALSE(hits.empty());
    const float expected = terrain->getHeight(33, -40);
    EXPECT_NEAR(hits.front()->position.y, expected, 1e-3f);
    EXPECT_NEAR(hits.front()->distance, 500.0f - expected, 1e-3f);

    const quarn::math::Ray away(origin, Vector(0, 1, 0, 0));
    EXPECT_TRUE(patch->intersect(away, nullptr).empty());
    const quarn::math::Ray slanted(Vector(0, 200, -64, 1), Vector(1, -1, 0.5f, 0));
    for (const auto* hit : patch->intersect(slanted, nullptr))
        EXPECT_NEAR(hit->position.y, terrain->getHeight(hit->position.x, hit->position.z), 1e-2f);
}

TEST_F(TerrainPatchTest, TheMeshLiesWhereTheTerrainReportsItsHeights)
{
    // A ramp along z: a mesh mirrored in z would put the high edge near.
    RefPtr<Terrain> terrain = make(64, 65, [](int c, int r) { return float(r) + 0.25f * float(c); });
    TerrainPatch* patch = terrain->getPatch(1, 0);
    patch->updateMeshIfDirty();
    const Vector centre = patch->getPosition();
    for (std::uint32_t k : {0u, 1u, 32u, 33u * 16 + 5, 33u * 32, 33u * 33 - 1}) {
        const Vector p = attribute(*patch, k, VertexFormat::SLOT_POSITION);
        EXPECT_NEAR(p.y, terrain->getHeight(p.x + centre.x, p.z + centre.z), 1e-4f) << "vertex " << k;
    }
}

// Sixteen texels and their expected alpha bytes for a brush of alpha 0.8.
TEST_F(TerrainPatchTest, SplatsPaintTheBrushWhereItHasWeight)
{
    RefPtr<Terrain> terrain = make(96, 97, [](int, int) { return 0.0f; });
    TerrainBrush brush;
    brush.color[0] = 1.0f;
    brush.color[1] = 0.5f;
    brush.color[2] = 0.0f;
    brush.color[3] = 0.8f;
    // The pool fills on first use.
    TerrainSplat::release(TerrainSplat::acquire(nullptr));
    const int before = TerrainSplat::pooled();
    // Cell (40, 40) is cell (8, 8) of the middle patch: texels 16 and 17.
    terrain->addInfluence(brush, 40, 40, 1.0f);
    TerrainPatch* patch = terrain->getPatch(1, 1);
    ASSERT_EQ(patch->splats().size(), 1u);
    EXPECT_TRUE(terrain->getPatch(0, 0)->splats().empty());
    EXPECT_EQ(TerrainSplat::pooled(), before - 1);
    TerrainSplat& splat = *patch->splats().front();
    EXPECT_EQ(splat.brush, &brush);
    EXPECT_TRUE(splat.dirty);
    patch->updateMeshIfDirty();
    EXPECT_FALSE(splat.dirty);
    // Texel rows count from the patch's near edge, the texture's bottom row.
    auto alphaAt = [&](int row, int column) { return int(splat.alpha->getPixel(column, 63 - row)[3]); };
    // The cell's own texel half weighs it fully: 1 * 0.5 * 0.8; the next
    // texel sits half a cell off on both axes.
    EXPECT_EQ(alphaAt(16, 16), 102);
    EXPECT_EQ(alphaAt(17, 17), 85);
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(16, 40), 0);
    const auto texel = splat.alpha->getPixel(3, 3);
    EXPECT_EQ(int(texel[0]), 255);
    EXPECT_EQ(int(texel[1]), 128);
    EXPECT_EQ(int(texel[2]), 0);

    // A second brush trims the first, whose splat is rebuilt with it.
    TerrainBrush other;
    terrain->addInfluence(other, 40, 40, 0.7f);
    EXPECT_TRUE(splat.dirty);
    ASSERT_EQ(patch->splats().size(), 2u);
    patch->updateMeshIfDirty();
    EXPECT_EQ(alphaAt(16, 16), 30);
    // Taking weight away makes no splat where there was none.
    terrain->addInfluence(other, 5, 5, -0.5f);
    EXPECT_TRUE(terrain->getPatch(0, 0)->splats().empty());

    // Full weight all around the patch: every texel at the brush's alpha.
    for (int r = 31; r <= 64; ++r)
        for (int c = 31; c <= 64; ++c)
            terrain->addInfluence(brush, c, r, 1.0f);
    patch->updateMeshIfDirty();
    for (int j : {0, 1, 31, 62, 63})
        for (int k : {0, 17, 63})
            EXPECT_EQ(alphaAt(j, k), 204) << j << "," << k;

    // A copied terrain paints with splat records of its own; all go back
    // to the pool with their patches.
    RefPtr<Terrain> copy = static_cast<Terrain*>(terrain->clone());
    TerrainPatch* copied = copy->getPatch(1, 1);
    ASSERT_EQ(copied->splats().size(), 2u);
    EXPECT_NE(copied->splats().front(), patch->splats().front());
    EXPECT_NE(copied->splats().front()->alpha, splat.alpha);
    copied->updateMeshIfDirty();
    EXPECT_EQ(int(copied->splats().front()->alpha->getPixel(5, 5)[3]), 204);
    copy = nullptr;
    terrain = nullptr;
    EXPECT_EQ(TerrainSplat::pooled(), before);
}

// A cell on a patch's edge fades out over half a cell into the neighbour
// beyond that edge: that neighbour paints the brush too, and forgets it
// again when the weight goes.
TEST_F(TerrainPatchTest, ABrushOnAPatchEdgeReachesTheNeighbourBeyondIt)
{
    struct Case
    {
        int column, row;
        std::vector<std::pair<int, int>> painted;
    };
    const Case cases[] = {
        {40, 40, {{1, 1}}},
        {63, 40, {{1, 1}, {2, 1}}},
        {64, 40, {{1, 1}, {2, 1}}},
        {40, 31, {{1, 0}, {1, 1}}},
        {63, 63, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {95, 95, {{2, 2}}},
        {0, 0, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << ", " << c.row);
        RefPtr<Terrain> terrain = make(96, 97, [](int, int) { return 0.0f; });
        TerrainBrush brush;
        terrain->addInfluence(brush, c.column, c.row, 1.0f);
        std::vector<std::pair<int, int>> painted;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                if (!terrain->getPatch(column, row)->splats().empty())
                    painted.emplace_back(column, row);
        EXPECT_EQ(painted, c.painted);
    }

    RefPtr<Terrain> terrain = make(96, 97, [](int, int) { return 0.0f; });
    TerrainBrush brush;
    // Cell 63 is the last column of the middle patch and the ring cell
    // before the right patch's first texels.
    terrain->addInfluence(brush, 63, 40, 1.0f);
    TerrainPatch* right = terrain->getPatch(2, 1);
    ASSERT_EQ(right->splats().size(), 1u);
    right->updateMeshIfDirty();
    const TerrainSplat& splat = *right->splats().front();
    auto alphaAt = [&](int row, int column) { return int(splat.alpha->getPixel(column, 63 - row)[3]); };
    // Row 40 is row 8 of the patch: texels 16 and 17. The first texel lies
    // a cell from the ring cell's centre, the second one and a half.
    EXPECT_EQ(alphaAt(16, 0), 86);
    EXPECT_EQ(alphaAt(16, 1), 33);
    EXPECT_EQ(alphaAt(16, 2), 0);
    terrain->addInfluence(brush, 63, 40, -1.0f);
    EXPECT_TRUE(splat.dirty);
    right->updateMeshIfDirty();
    EXPECT_EQ(alphaAt(16, 0), 0);
}

// A brush that another pushes out of a cell altogether must vanish from
// that cell's splat, as one trimmed to a smaller weight fades there.
TEST_F(TerrainPatchTest, ABrushPushedOutOfACellLeavesItsSplat)
{
    RefPtr<Terrain> terrain = make(96, 97, [](int, int) { return 0.0f; });
    TerrainBrush pushed, kept, painted;
    pushed.color[3] = kept.color[3] = painted.color[3] = 1.0f;
    terrain->addInfluence(pushed, 40, 40, 0.1f);
    terrain->addInfluence(kept, 40, 40, 0.4f);
    terrain->addInfluence(painted, 40, 40, 0.4f);
    TerrainPatch* patch = terrain->getPatch(1, 1);
    patch->updateMeshIfDirty();
    ASSERT_EQ(patch->splats().size(), 3u);
    const TerrainSplat& splat = *patch->splats().front();
    ASSERT_EQ(splat.brush, &pushed);
    auto alphaAt = [&](int row, int column) { return int(splat.alpha->getPixel(column, 63 - row)[3]); };
    EXPECT_EQ(alphaAt(16, 16), 12);

    // 1.4 in all: the other two give up 0.2 each, which is more than the
    // first brush holds.
    terrain->addInfluence(painted, 40, 40, 0.5f);
    EXPECT_EQ(terrain->getInfluence(pushed, 40, 40), 0.0f);
    EXPECT_NEAR(terrain->getInfluence(kept, 40, 40), 0.2f, 1e-6f);
    patch->updateMeshIfDirty();
    EXPECT_EQ(alphaAt(16, 16), 0);
}

TEST_F(TerrainPatchTest, DumpListsEachSplatWithItsTextures)
{
    RefPtr<Terrain> terrain = make(64, 65, [](int, int) { return 0.0f; });
    TerrainBrush plain, textured;
    textured.texture = new quarn::graphics::Texture;
    textured.texture->create(4, 4, quarn::graphics::PixelFormat::RGBA8888, 0);
    terrain->addInfluence(plain, 3, 3, 0.5f);
    terrain->addInfluence(textured, 4, 3, 0.5f);
    std::ostringstream out;
    terrain->getPatch(0, 0)->dump(out);
    const quarn::graphics::Texture& alpha0 = *terrain->getPatch(0, 0)->splats()[0]->alpha;
    const quarn::graphics::Texture& alpha1 = *terrain->getPatch(0, 0)->splats()[1]->alpha;
    const std::string expected = "Splat #0:\nTexture: \nAlpha:   " + alpha0.toString() + " ("
        + alpha0.getFormat().toString() + ")\nSplat #1:\nTexture: " + textured.texture->toString() + " ("
        + textured.texture->getFormat().toString() + ")\nAlpha:   " + alpha1.toString() + " ("
        + alpha1.getFormat().toString() + ")\n";
    EXPECT_EQ(out.str(), expected);
}

TEST_F(TerrainPatchTest, AFlatPatchIsHitOnItsPlane)
{
    RefPtr<Terrain> terrain = make(64, 65, [](int, int) { return 2.0f; });
    quarn::graphics::TextureRefPtr base = new quarn::graphics::Texture;
    terrain->setBaseTexture(base.get());
    TerrainPatch* patch = terrain->getPatch(1, 1);
    const auto& hits = patch->intersect(quarn::math::Ray(Vector(20, 10, 24, 1), Vector(0, -1, 0, 0)), nullptr);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0]->distance, 8.0f);
    EXPECT_VEC3(hits[0]->position, 20, 2, 24);
    EXPECT_VEC3(hits[0]->normal, 0, 1, 0);
    EXPECT_EQ(hits[0]->node, terrain.get());
    EXPECT_EQ(hits[0]->shader, patch->materialShader());
    // Where the base texture lies: a quarter of the way in from x = 32 ...
    EXPECT_FLOAT_EQ(hits[0]->u, 52.0f / 64);
    EXPECT_FLOAT_EQ(hits[0]->v, 56.0f / 64);

    struct Miss { Vector origin, direction; };
    const Miss misses[] = {
        {Vector(40, 10, 24, 1), Vector(0, -1, 0, 0)},   // beside the patch
        {Vector(20, 10, 24, 1), Vector(0, 1, 0, 0)},    // away from it
        {Vector(20, 1, 24, 1), Vector(0, -1, 0, 0)},    // from below
        {Vector(20, 10, 24, 1), Vector(1, 0, 0, 0)},    // parallel
    };
    for (const Miss& m : misses)
        EXPECT_TRUE(patch->intersect(quarn::math::Ray(m.origin, m.direction), nullptr).empty())
            << m.origin.x << " " << m.direction.y;
}

TEST_F(TerrainPatchTest, RaysWalkThePatchCellsInThreeDimensions)
{
    // A ramp rising half a unit a heixel along x: height 5 at x = -22.
    RefPtr<Terrain> terrain = make(64, 65, [](int c, int) { return float(c) * 0.5f; });
    TerrainPatch* patch = terrain->getPatch(0, 0);
    struct Case { Vector origin, direction; float distance; };
    const Case cases[] = {
        {Vector(-40, 5, -10, 1), Vector(1, 0, 0, 0), 18.0f},  // level, from outside the box
        {Vector(-30, 5, -10, 1), Vector(1, 0, 0, 0), 8.0f},   // level, from inside it
        {Vector(-22, 40, -10, 1), Vector(0, -1, 0, 0), 35.0f},  // straight down
    };
    for (const Case& c : cases) {
        const auto& hits = patch->intersect(quarn::math::Ray(c.origin, c.direction), nullptr);
        ASSERT_FALSE(hits.empty()) << c.origin.x;
        EXPECT_NEAR(hits.front()->distance, c.distance, 1e-3f) << c.origin.x;
        EXPECT_VEC3(hits.front()->position, -22, 5, -10);
        EXPECT_EQ(hits.front()->node, terrain.get());
    }
    // Along a slanted ray every hit lies on the ground and on the ray.
    const quarn::math::Ray slanted(Vector(-40, 20, -30, 1), Vector(1, -0.3f, 0.7f, 0));
    const auto& hits = patch->intersect(slanted, nullptr);
    ASSERT_FALSE(hits.empty());
    for (const auto* hit : hits) {
        EXPECT_NEAR(hit->position.y, terrain->getHeight(hit->position.x, hit->position.z), 1e-3f);
        EXPECT_NEAR(hit->position.y, 20 - 0.3f * hit->distance, 1e-3f);
    }
    EXPECT_TRUE(patch->intersect(quarn::math::Ray(Vector(-40, 30, -10, 1), Vector(1, 0, 0, 0)), nullptr).empty());
}

} // namespace quarn::objects::test
