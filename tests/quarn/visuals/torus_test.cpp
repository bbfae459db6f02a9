/*
 * Checks the vertex and index counts of the torus, its shape, normals and texture seams, and the
 * effect of a changed tube radius. Each test sets parameters, calls updateMeshIfDirty and reads
 * the buffers back.
 */
#include "quarn/visuals/torus.h"

#include <cmath>

#include "quarn/graphics/indexbuffer.h"
#include "tests/quarn/visuals/visualsfixture.h"

namespace quarn::visuals::test {
namespace {

using quarn::graphics::VertexFormat;
using quarn::math::Vector;

class TorusTest : public VisualsFixture
{
};

TEST_F(TorusTest, CountsFollowRingsAndSides)
{
    struct Case
    {
        int rings, sides;
        std::uint32_t vertices, indices;
    };
    // Seams add one ring and one side: 65 * 33 = 2145 vertices. The indices come to two per ring,
    // seam included, for each side: 2 * 65 * 32 = 4160.
    for (const Case& c : {Case{64, 32, 2145, 4160}, Case{3, 4, 20, 32}, Case{1, 1, 4, 4}}) {
        Torus torus;
        torus.setRings(c.rings);
        torus.setSides(c.sides);
        torus.updateMeshIfDirty();
        EXPECT_EQ(torus.getVertexBuffer()->getVertexCount(), c.vertices) << c.rings;
        EXPECT_EQ(torus.indexBuffer()->getIndexCount(), c.indices) << c.rings;
        EXPECT_EQ(torus.indexBuffer()->getPrimitiveType(), quarn::graphics::IndexBuffer::TRIANGLE_STRIP);
        EXPECT_FALSE(torus.flag(quarn::objects::Visual::FLAG_VERTICES_DIRTY));
    }
}

// With p = 1 and q = 0 the tube runs round a circle of radius R at y = R,
// every vertex r from it, its normal pointing away from it.
TEST_F(TorusTest, TheDefaultIsATubeRoundACircle)
{
    Torus torus;
    torus.updateMeshIfDirty();
    const std::uint32_t count = torus.getVertexBuffer()->getVertexCount();
    // A ring has 33 vertices. The step of 7 shares no factor with 33, so the samples drift over
    // all side positions while skipping most vertices.
    for (std::uint32_t v = 0; v < 64 * 33; v += 7) {
        const float t = float(v / 33) * 6.2831855f / 64.0f;
        const Vector centre(std::cos(t), 1.0f, std::sin(t));
        const Vector offset = attribute(torus, v, VertexFormat::SLOT_POSITION) - centre;
        EXPECT_NEAR(offset.length(), 0.5f, 1e-5f) << v;
        const Vector n = attribute(torus, v, VertexFormat::SLOT_NORMAL);
        // The normal's part along the outward direction is 1, as for a unit normal pointing
        // straight out.
        EXPECT_NEAR(n.dot(offset) / offset.length(), 1.0f, 1e-5f) << v;
    }
    // The seams repeat the first side and the first ring.
    EXPECT_VEC3(attribute(torus, 32, VertexFormat::SLOT_POSITION), attribute(torus, 0, VertexFormat::SLOT_POSITION).x,
                attribute(torus, 0, VertexFormat::SLOT_POSITION).y, attribute(torus, 0, VertexFormat::SLOT_POSITION).z);
    // u runs round the tube and v along the rings, so the very last vertex has both at 1.
    const Vector lastUV = attribute(torus, count - 1, VertexFormat::SLOT_TEXTURE_COORD0, 2);
    EXPECT_EQ(lastUV.x, 1.0f);
    EXPECT_EQ(lastUV.y, 1.0f);
    EXPECT_EQ(attribute(torus, 64 * 33, VertexFormat::SLOT_TEXTURE_COORD0, 2).y, 1.0f) << "the closing ring";
    EXPECT_EQ(attribute(torus, 33, VertexFormat::SLOT_TEXTURE_COORD0, 2).y, 1.0f / 64.0f);
}

TEST_F(TorusTest, ANewTubeRadiusTakesEffectWhenTheVerticesAreFlagged)
{
    Torus torus;
    torus.updateMeshIfDirty();
    torus.setMinorRadius(0.25f);
    torus.raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
    torus.updateMeshIfDirty();
    // Ring 0 is centred at angle 0, which is (1, 1, 0).
    EXPECT_NEAR((attribute(torus, 0, VertexFormat::SLOT_POSITION) - Vector(1, 1, 0)).length(), 0.25f, 1e-5f);
}

} // namespace
} // namespace quarn::visuals::test
