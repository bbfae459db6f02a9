/*
 * Checks the box's measurements, merging, point and ray tests, and its text form, largely against
 * a cube from -1 to 1 on each axis. Containment and ray tests share a small tolerance, which the
 * tables probe from both sides. Ray results are compared through both entry points, the one that
 * fills in a distance and the one that returns it.
 */
#include "quarn/math/axisalignedbox.h"

#include <sstream>

#include "tests/quarn/math/mathtesting.h"

using quarn::math::AxisAlignedBox;
using quarn::math::Ray;
using quarn::math::Vector;
using quarn::math::testing::near;

namespace {

const AxisAlignedBox UNIT(-1, -1, -1, 1, 1, 1);

TEST(AxisAlignedBox, Measures)
{
    const AxisAlignedBox box(1, 2, 3, 4, 6, 8);
    EXPECT_TRUE(near(Vector(3, 4, 5), box.size()));
    EXPECT_FLOAT_EQ(3.0f, box.width());
    EXPECT_FLOAT_EQ(4.0f, box.height());
    EXPECT_FLOAT_EQ(5.0f, box.depth());
    EXPECT_TRUE(near(Vector(2.5f, 4, 5.5f), box.center()));
    EXPECT_TRUE(near(Vector(-1, -1, -1), box.merge(UNIT).minimum));
    EXPECT_TRUE(near(Vector(4, 6, 8), box.merge(UNIT).maximum));
    // EMPTY is neutral in a merge: the result is the other box unchanged, so a bounding box can be
    // grown from it.
    const AxisAlignedBox grown = AxisAlignedBox::EMPTY.merge(box);
    EXPECT_TRUE(near(box.minimum, grown.minimum));
    EXPECT_TRUE(near(box.maximum, grown.maximum));
}

TEST(AxisAlignedBox, ContainsWithTolerance)
{
    struct Case
    {
        Vector point;
        bool inside;
    };
    // The tolerance is pinned between two values: 0.0005 outside a face still counts as inside,
    // 0.001 does not.
    const Case cases[] = {
        {Vector(0, 0, 0), true},       {Vector(1.0005f, 0, 0), true}, {Vector(0, -1.0005f, 0), true},
        {Vector(1.001f, 0, 0), false}, {Vector(0, 0, -1.001f), false}, {Vector(0, 2, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, UNIT.contains(c.point)) << c.point;
}

TEST(AxisAlignedBox, RayHits)
{
    const float miss = AxisAlignedBox::NO_HIT;
    struct Case
    {
        const char* name;
        Ray ray;
        bool hit;
        float t;
    };
    // The distance t is in multiples of the direction vector, not in units of length: 4 units to
    // the face with a direction of length 2 gives 2. A ray from inside or starting on a face
    // reports where it leaves, so from x = -1 it is 2, not 0.
    const Case cases[] = {
        {"from outside", Ray(Vector(-5, 0, 0), Vector(1, 0, 0)), true, 4.0f},
        {"scaled direction", Ray(Vector(-5, 0, 0), Vector(2, 0, 0)), true, 2.0f},
        {"from inside exits", Ray(Vector(0, 0, 0), Vector(1, 0, 0)), true, 1.0f},
        {"pointing away", Ray(Vector(-5, 0, 0), Vector(-1, 0, 0)), false, miss},
        {"beside", Ray(Vector(-5, 3, 0), Vector(1, 0, 0)), false, miss},
        {"grazing a face within tolerance", Ray(Vector(-5, 1.0005f, 0), Vector(1, 0, 0)), true, 4.0f},
        {"parallel just beyond tolerance", Ray(Vector(-5, 1.001f, 0), Vector(1, 0, 0)), false, miss},
        {"starting on a face", Ray(Vector(-1, 0, 0), Vector(1, 0, 0)), true, 2.0f},
        {"diagonal", Ray(Vector(-3, -3, -3), Vector(1, 1, 1)), true, 2.0f},
    };
    for (const Case& c : cases) {
        // No hit in the table expects 0, so a distance left unwritten would be noticed.
        float t = 0.0f;
        EXPECT_EQ(c.hit, UNIT.intersects(c.ray, t)) << c.name;
        EXPECT_FLOAT_EQ(c.t, t) << c.name;
        EXPECT_FLOAT_EQ(c.t, UNIT.intersectsAt(c.ray)) << c.name;
    }
}

TEST(AxisAlignedBox, TextForm)
{
    std::ostringstream out;
    out << AxisAlignedBox(1, 2, 3, 4.5f, 5, 6);
    // The text is read back below, so the commas and the arrow have to be understood by the input
    // operator too.
    EXPECT_EQ("1, 2, 3 -> 4.5, 5, 6", out.str());
    std::istringstream in(out.str());
    AxisAlignedBox box;
    in >> box;
    EXPECT_TRUE(near(Vector(1, 2, 3), box.minimum));
    EXPECT_TRUE(near(Vector(4.5f, 5, 6), box.maximum));
}

} // namespace
