#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
    EXPECT_NEAR(hits.front().position.y, expected, 1e-3f);
    EXPECT_NEAR(hits.front().distance, 500.0f - expected, 1e-3f);

    const quarn::math::Ray away(origin, Vector(0, 1, 0, 0));
    EXPECT_TRUE(patch->intersect(away, nullptr).empty());
    const quarn::math::Ray slanted(Vector(0, 200, -64, 1), Vector(1, -1, 0.5f, 0));
    for (const auto& hit : patch->intersect(slanted, nullptr))
        EXPECT_NEAR(hit.position.y, terrain->getHeight(hit.position.x, hit.position.z), 1e-2f);
}

} // namespace quarn::objects::test
