/*
 * Checks the vertices that three line-drawn visuals write: an arrow, a box of corner marks and a
 * grid. Each test sets the shape's parameters, calls updateMeshIfDirty to have the buffers filled,
 * and then reads single vertices back through the fixture. The setters only mark the mesh dirty,
 * so positions must be read after that call.
 */
#include <gtest/gtest.h>

#include "quarn/objects/arrow.h"
#include "quarn/objects/borderbox.h"
#include "quarn/objects/viewgrid.h"
#include "tests/quarn/objects/primitivefixture.h"

namespace quarn::objects::test {
namespace {

using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Vector;

class SimpleVisualsTest : public PrimitiveFixture
{
protected:
    static Vector position(Visual& visual, std::uint32_t v) { return attribute(visual, v, VertexFormat::SLOT_POSITION); }
};

TEST_F(SimpleVisualsTest, AnArrowIsAShaftAndTwoHeadStrokes)
{
    Arrow arrow;
    arrow.setLength(2.0f);
    arrow.updateMeshIfDirty();
    VertexBuffer* buffer = arrow.getVertexBuffer();
    ASSERT_EQ(buffer->getVertexCount(), 6u);
    EXPECT_EQ(buffer->getPrimitiveType(), VertexBuffer::LINE_LIST);
    // The mask keeps the low four flag bits, so anything set above them does not affect the
    // comparison.
    EXPECT_EQ(buffer->getFormat().getFlags() & 0xF, VertexFormat::VF_POSITION);
    EXPECT_VEC3(position(arrow, 1), 2.0f, 0.0f, 0.0f);
    // A line list takes vertices in pairs, so 1, 3 and 5 are the far ends of the three lines. Both
    // head strokes end 0.1 behind the tip at x = 2.
    EXPECT_VEC3(position(arrow, 3), 1.9f, 0.0f, -0.1f);
    EXPECT_VEC3(position(arrow, 5), 1.9f, 0.0f, 0.1f);
    EXPECT_EQ(arrow.getSubMeshes().size(), 1u);
    EXPECT_EQ(arrow.indexBuffer(), nullptr);
}

// Three strokes a quarter of the enlarged size long from every corner of a
// box 2 % of that size outside the given one, around the node's origin.
TEST_F(SimpleVisualsTest, ABorderBoxMarksEveryCornerInwards)
{
    BorderBox box(Vector(0, 0, 0), Vector(-1, -1, -1), Vector(1, 1, 1));
    box.updateMeshIfDirty();
    // 8 corners with 3 strokes of 2 vertices each make 48.
    ASSERT_EQ(box.getVertexBuffer()->getVertexCount(), 48u);
    EXPECT_EQ(box.getVertexBuffer()->getPrimitiveType(), VertexBuffer::LINE_LIST);
    // The given box is 2 wide and the enlarged one 2.08. The corner lies at 1 + 0.02 * 2.08 =
    // 1.0416 and a stroke is 2.08 / 4 = 0.52 long.
    const float high = 1.0416f, stroke = 0.52f;
    EXPECT_VEC3(position(box, 0), -high, -high, -high);
    EXPECT_VEC3(position(box, 1), -high + stroke, -high, -high);
    EXPECT_VEC3(position(box, 3), -high, -high + stroke, -high);
    EXPECT_VEC3(position(box, 5), -high, -high, -high + stroke);
    // The last corner, (high, high, high), points towards the low faces.
    EXPECT_VEC3(position(box, 42), high, high, high);
    // Each corner owns six vertices, so the eighth starts at 7 * 6 = 42 and its third stroke ends
    // at 47.
    EXPECT_VEC3(position(box, 47), high, high, high - stroke);

    // Moved by 10 in x together with its centre: 9 - 10 = -1 and 11 - 10 = 1, so the vertices come
    // out as before.
    box.setDimensions(Vector(10, 0, 0), Vector(9, -1, -1), Vector(11, 1, 1));
    EXPECT_TRUE(box.flag(Visual::FLAG_MESH_DIRTY));
    box.updateMeshIfDirty();
    // The centre is subtracted.
    EXPECT_VEC3(position(box, 0), -high, -high, -high);
}

TEST_F(SimpleVisualsTest, AViewGridDrawsOneLinePerPointEachWay)
{
    struct Case
    {
        std::uint32_t points;
        std::uint32_t vertices;
        float outer;
    };
    // Half the points, rounded down, lie on each side of the middle line. 3 points give 1 + 1 + 1
    // = 3 lines each way and 3 * 2 * 2 = 12 vertices; 4 and 5 points both give 5 lines and 20
    // vertices.
    for (const Case& c : {Case{3, 12, 1.0f}, Case{4, 20, 2.0f}, Case{5, 20, 2.0f}}) {
        SCOPED_TRACE(c.points);
        ViewGrid grid;
        grid.setResolution(c.points, c.points);
        grid.updateMeshIfDirty();
        ASSERT_EQ(grid.getVertexBuffer()->getVertexCount(), c.vertices);
        EXPECT_EQ(grid.indexBuffer()->getIndexCount(), c.vertices);
        EXPECT_EQ(grid.indexBuffer()->getPrimitiveType(), quarn::graphics::IndexBuffer::LINE_LIST);
        // This division is not rounded: with 3 points the lines are 1.5 long on each side, past
        // the outermost crossing line at 1.
        const float half = float(c.points) / 2.0f;
        // The first horizontal line and the last vertical one.
        EXPECT_VEC3(position(grid, 0), -half, -c.outer, 0.0f);
        EXPECT_VEC3(position(grid, 1), half, -c.outer, 0.0f);
        EXPECT_VEC3(position(grid, c.vertices - 1), c.outer, half, 0.0f);
        EXPECT_VEC3(attribute(grid, 0, VertexFormat::SLOT_NORMAL), 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(indices(*grid.indexBuffer())[5], 5u);
    }
}

TEST_F(SimpleVisualsTest, AViewGridFollowsThePlaneTheStepAndTheTransform)
{
    ViewGrid grid;
    grid.setResolution(3, 3);
    grid.setPlane(Grid::PLANE_XZ);
    grid.setStepSize(2.0f);
    quarn::math::Matrix move = quarn::math::Matrix::IDENTITY;
    // Element 13 holds the y translation, which lifts the whole XZ grid to y = 5.
    move.elements[13] = 5.0f;
    grid.setPositionTransform(move);
    grid.updateMeshIfDirty();
    // The step scales both directions: x = -1.5 * 2 = -3 and z = -1 * 2 = -2.
    EXPECT_VEC3(position(grid, 0), -3.0f, 5.0f, -2.0f);
    EXPECT_VEC3(position(grid, 11), 2.0f, 5.0f, 3.0f);
    EXPECT_VEC3(attribute(grid, 0, VertexFormat::SLOT_NORMAL), 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(grid.getStepSize(), 2.0f);
}

} // namespace
} // namespace quarn::objects::test
