/*
 * Builds jump ribbons from a known parabolic arc and checks their geometry on the CPU, then checks
 * the controller that feeds elapsed time to the shader. arc() supplies the path, a JumpTailVisual
 * turns it into a mesh, and read() copies that mesh's vertices and indices out of the locked
 * buffers into a plain Ribbon. The ribbon tests then compare numbers in that copy, so they need
 * neither a shader nor a draw call. The controller test stands apart from the geometry: it steps a
 * controller by hand and reads the uniform after the last step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "apps/pebblewick/ghorm/jumptailcontroller.h"
#include "apps/pebblewick/ghorm/jumptailvisual.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/objects/submesh.h"

namespace quarn::pebblewick::ghorm {
namespace {

using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;
using quarn::math::Spline;
using quarn::math::Vector;

// A parabola from the origin to the end over 29 samples.
Spline arc(const Vector& end)
{
    // Three components per control point, matching the three floats passed for each point below.
    Spline path(3);
    for (int i = 0; i < 30; ++i) {
        // i runs from 0 to 29, so u goes from exactly 0 to exactly 1 and the last point lands on
        // the end. Its time is 29 * 0.05 = 1.45.
        const float u = float(i) / 29.0f;
        // The bump 4u(1 - u) is 0 at both ends and 1 at u = 0.5, so it lifts the middle of the arc
        // without moving its start or end.
        const float values[3] = {end.x * u, end.y * u + 4.0f * u * (1.0f - u), end.z * u};
        path.addControlPoint(float(i) * 0.05f, values);
    }
    return path;
}

// A copy of the mesh that outlives the buffer locks. positions, s and t run in parallel: entry v
// of each belongs to vertex v, and the indices refer to the same numbering.
struct Ribbon
{
    std::vector<Vector> positions;
    std::vector<float> s, t;
    std::vector<std::uint32_t> indices;
};

// Uses EXPECT rather than ASSERT because a fatal gtest assertion can't be used in a function that
// returns a value.
Ribbon read(JumpTailVisual& visual)
{
    // Comes before the buffers are fetched, so that what is read belongs to the visual's current
    // path.
    visual.updateMeshIfDirty();
    Ribbon ribbon;
    quarn::graphics::VertexBuffer* vertices = visual.getVertexBuffer();
    EXPECT_NE(vertices, nullptr);
    const VertexFormat& format = vertices->getFormat();
    const VertexAttribute* position = format.findAttribute(VertexAttribute::POSITION.getIdentifier());
    const VertexAttribute* uv = format.findAttribute(VertexFormat::textureCoordinateAttribute(0));
    EXPECT_TRUE(position && uv);
    {
        // The inner scope ends the vertex lock before the index buffer is locked.
        quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
        const auto* data = static_cast<const std::uint8_t*>(lock.data());
        for (std::uint32_t v = 0; v < vertices->getCount(); ++v) {
            float p[3], st[2];
            // Offsets and stride come from the vertex format, so the test holds for whatever order
            // the attributes are stored in. memcpy avoids reading floats through a byte pointer
            // that may not be aligned for them.
            std::memcpy(p, data + v * format.getStride() + position->getOffset(), sizeof p);
            std::memcpy(st, data + v * format.getStride() + uv->getOffset(), sizeof st);
            ribbon.positions.emplace_back(p[0], p[1], p[2]);
            ribbon.s.push_back(st[0]);
            ribbon.t.push_back(st[1]);
        }
    }
    EXPECT_EQ(visual.getSubMeshes().size(), 1u);
    quarn::graphics::IndexBuffer* indices = visual.getSubMeshes().front()->getIndexBuffer();
    quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_READ);
    for (std::uint32_t i = 0; i < indices->getIndexCount(); ++i)
        ribbon.indices.push_back(quarn::graphics::IndexBuffer::readIndex(
            static_cast<const std::uint8_t*>(lock.data()), indices->getElementSize(), i));
    return ribbon;
}

// Whatever the jump's heading, the band is 0.5 units wide, level, and square
// to the jump's horizontal direction; a jump straight up (no horizontal
// direction at all) still gives a finite band of that width.
TEST(JumpTailVisualTest, TheRibbonIsHalfAUnitWideAcrossTheJumpAtAnyHeading)
{
    const struct
    {
        const char* name;
        Vector end;
    } cases[] = {{"along z", Vector(0.0f, 1.0f, 12.0f)},
                 {"at 45 degrees", Vector(8.0f, -2.0f, 8.0f)},
                 {"straight up", Vector(0.0f, 6.0f, 0.0f)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quarn::core::RefPtr<JumpTailVisual> visual = new JumpTailVisual(arc(c.end), 20.0f);
        const Ribbon ribbon = read(*visual);
        ASSERT_EQ(ribbon.positions.size(), JumpTailVisual::VERTEX_COUNT);
        // For the jump straight up this is the zero vector, so the dot product below is 0 whatever
        // the band does. That case rests on the finite, width and level checks.
        const Vector horizontal(c.end.x, 0.0f, c.end.z);
        for (std::uint32_t i = 0; i < JumpTailVisual::SECTIONS; ++i) {
            // Cross-section i owns vertices 2i and 2i + 1, one for each edge of the band.
            const Vector& left = ribbon.positions[2 * i];
            const Vector& right = ribbon.positions[2 * i + 1];
            ASSERT_TRUE(std::isfinite(left.x) && std::isfinite(left.y) && std::isfinite(left.z)) << i;
            const Vector across(left.x - right.x, left.y - right.y, left.z - right.z);
            // This covers the right edge too: a NaN there makes the length NaN, which fails
            // EXPECT_NEAR.
            EXPECT_NEAR(across.length(), 0.5f, 1e-5f) << i;
            EXPECT_FLOAT_EQ(across.y, 0.0f) << i;
            EXPECT_NEAR(across.dot(horizontal), 0.0f, 1e-4f) << i;
        }
    }
}

// 100 cross-sections up to 99/101 of the arc's time, mapped along -s and
// across t, joined by 198 triangles.
TEST(JumpTailVisualTest, SectionsStopShortOfTheEndAndAreJoinedPairwise)
{
    const Spline path = arc(Vector(10.0f, 0.0f, 0.0f));
    quarn::core::RefPtr<JumpTailVisual> visual = new JumpTailVisual(path, 20.0f);
    const Ribbon ribbon = read(*visual);
    // The time of the last control point, 1.45 for this arc.
    const float b = path.getControlPoints().back().time;
    EXPECT_FLOAT_EQ(ribbon.s[0], 0.0f);
    // Vertices 198 and 199 are the two edges of the last section, number 99. Its s is -99 * 1.45 /
    // 101, about -1.421.
    EXPECT_FLOAT_EQ(ribbon.s[199], -99.0f * b / 101.0f);
    EXPECT_FLOAT_EQ(ribbon.t[198], 0.0f);
    EXPECT_FLOAT_EQ(ribbon.t[199], 1.0f);
    // x grows linearly with time on this path, so the last section should sit near 10 * 99 / 101 =
    // 9.80. The 0.05 leaves room for the spline's interpolation and still keeps the limit below
    // 10.
    EXPECT_LT(ribbon.positions[198].x, 10.0f * 99.0f / 101.0f + 0.05f) << "short of the portal";

    ASSERT_EQ(ribbon.indices.size(), JumpTailVisual::INDEX_COUNT);
    // 100 sections leave 99 gaps, and two triangles of three indices for each gap make 594.
    EXPECT_EQ(ribbon.indices.size(), 594u);
    const std::vector<std::uint32_t> first(ribbon.indices.begin(), ribbon.indices.begin() + 6);
    // The first gap joins vertices 0 and 1 to 2 and 3; its two triangles share the diagonal from 0
    // to 3.
    EXPECT_EQ(first, (std::vector<std::uint32_t>{0, 2, 3, 0, 3, 1}));
    const std::vector<std::uint32_t> last(ribbon.indices.end() - 6, ribbon.indices.end());
    // The last gap starts at section 98, so the same pattern appears shifted by 2 * 98 = 196.
    EXPECT_EQ(last, (std::vector<std::uint32_t>{196, 198, 199, 196, 199, 197}));
}

// An empty arc (a jump that never started) gives a collapsed band at the
// origin, not garbage.
TEST(JumpTailVisualTest, AnEmptyPathGivesACollapsedFiniteBand)
{
    quarn::core::RefPtr<JumpTailVisual> visual = new JumpTailVisual(Spline(3), 20.0f);
    const Ribbon ribbon = read(*visual);
    ASSERT_EQ(ribbon.positions.size(), JumpTailVisual::VERTEX_COUNT);
    for (const Vector& p : ribbon.positions)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

// The shader sees the time since the jump began in x, from 0.
TEST(JumpTailControllerTest, TheUniformCarriesTheElapsedTime)
{
    // Starts at 9 in all four components, so the values expected below can't be leftovers of the
    // initial state.
    quarn::core::RefPtr<quarn::graphics::uniforms::VectorUniform> uniform =
        new quarn::graphics::uniforms::VectorUniform(Vector(9.0f, 9.0f, 9.0f, 9.0f), "translation");
    quarn::core::RefPtr<JumpTailController> controller = new JumpTailController(uniform.get(), 1.5);
    for (int i = 0; i < 3; ++i)
        controller->evaluate(10.0 + i, 0.25);
    // The uniform trails the total by one step: the three calls write 0, 0.25 and 0.5, while the
    // elapsed time ends at 0.75. The absolute times from 10 on leave no trace in either value.
    EXPECT_FLOAT_EQ(uniform->get().x, 0.5f);
    EXPECT_FLOAT_EQ(uniform->get().y, 0.0f);
    EXPECT_FLOAT_EQ(uniform->get().z, 0.0f);
    EXPECT_FLOAT_EQ(uniform->get().w, 1.0f);
    EXPECT_FALSE(uniform->isFixed()) << "uploaded at every draw";
    EXPECT_DOUBLE_EQ(controller->getElapsed(), 0.75);
    quarn::core::RefPtr<quarn::core::Controller> copy = controller->clone();
    // A clone carries on from the elapsed time of its source rather than from 0.
    EXPECT_DOUBLE_EQ(static_cast<JumpTailController&>(*copy).getElapsed(), 0.75);
    // Without a uniform (a ribbon without its material) time still runs.
    JumpTailController bare(nullptr, 1.0);
    bare.evaluate(0.0, 0.5);
    EXPECT_DOUBLE_EQ(bare.getElapsed(), 0.5);
}

} // namespace
} // namespace quarn::pebblewick::ghorm
