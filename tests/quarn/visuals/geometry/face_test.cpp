/*
 * Checks how a face is cut into triangles and how its corners are cleaned and stored.
 * Triangulation fans out from the corner with the largest angle and adds the triangles that are
 * large enough; validation drops corners that repeat a position and then needs a triangle to
 * survive. The helpers build faces whose corners carry only a position index, so results can be
 * compared as lists of those indices.
 */
#include "quarn/visuals/geometry/face.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarn::visuals::geometry {
namespace {

// A face whose corners name the given position indices.
Face faceOf(const std::vector<std::uint32_t>& corners)
{
    Face face;
    for (std::uint32_t index : corners)
        face.m_corners.push_back(FaceCorner{{index}, false});
    return face;
}

AttributeSource sourceOf(const std::vector<float>& xyz)
{
    // Takes the address of the vector's own storage, so the positions must stay alive while the
    // source is used; three floats make one position.
    return AttributeSource{xyz.data(), std::uint32_t(xyz.size() / 3), 3, 12, {}};
}

std::vector<std::vector<std::uint32_t>> cornersOf(const std::vector<FaceTriangle>& triangles)
{
    std::vector<std::vector<std::uint32_t>> out;
    for (const FaceTriangle& t : triangles)
        out.push_back({t.m_corners[0].valueIndex(0), t.m_corners[1].valueIndex(0), t.m_corners[2].valueIndex(0)});
    return out;
}

TEST(FaceTest, FanStartsAtTheCornerWithTheLargestAngle)
{
    struct Case
    {
        const char* what;
        std::vector<float> positions; // index 0 unused
        std::vector<std::vector<std::uint32_t>> triangles;
    };
    // In the first case corner 3 at (3, 1) looks to (4, 0) and (0, 2) at about 153 degrees, the
    // widest of the four, so both triangles start with 3.
    const Case cases[] = {
        {"third corner obtuse", {9, 9, 9, 0, 0, 0, 4, 0, 0, 3, 1, 0, 0, 2, 0}, {{3, 4, 1}, {3, 1, 2}}},
        // Equal angles: the last corner is examined first and wins.
        {"square", {9, 9, 9, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {{4, 1, 2}, {4, 2, 3}}},
        {"first corner obtuse", {9, 9, 9, 1, 1, 0, 0, 2, 0, 0, 0, 0, 4, 0, 0}, {{1, 2, 3}, {1, 3, 4}}},
    };
    for (const Case& c : cases) {
        Face face = faceOf({1, 2, 3, 4});
        std::vector<FaceTriangle> triangles;
        EXPECT_TRUE(face.triangulate(sourceOf(c.positions), 0.0, triangles)) << c.what;
        EXPECT_EQ(cornersOf(triangles), c.triangles) << c.what;
        for (const FaceTriangle& t : triangles) {
            EXPECT_FLOAT_EQ(t.m_normal.z, 1.0f) << c.what;
            EXPECT_EQ(t.m_normal.w, 1.0f);
        }
    }
}

TEST(FaceTest, TriangulationDropsDegenerateAndSmallTriangles)
{
    const std::vector<float> positions = {0, 0, 0, 2, 0, 0, 0, 1, 0, 4, 0, 0};
    std::vector<FaceTriangle> triangles;
    Face small = faceOf({0, 1, 2});
    // The triangle has legs 2 and 1 and so area 1: a minimum of 1.5 rejects it, a minimum of
    // exactly 1.0 keeps it.
    EXPECT_FALSE(small.triangulate(sourceOf(positions), 1.5, triangles));
    EXPECT_TRUE(triangles.empty());
    EXPECT_TRUE(small.triangulate(sourceOf(positions), 1.0, triangles));
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_DOUBLE_EQ(triangles[0].m_area, 1.0);
    Face line = faceOf({0, 1, 3});
    // Points at 0, 2 and 4 on the x axis enclose nothing, which is refused even with a minimum of
    // 0; the triangle found earlier stays in the list.
    EXPECT_FALSE(line.triangulate(sourceOf(positions), 0.0, triangles));
    EXPECT_EQ(triangles.size(), 1u);
}

TEST(FaceTest, ValidationRemovesRepeatedCorners)
{
    // Position 3 lies where position 0 does.
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0};
    struct Case
    {
        std::vector<std::uint32_t> corners;
        bool valid;
        std::vector<std::uint32_t> kept;
    };
    // The first corner at a place is kept and later ones go, neighbours or not: in 0, 1, 3, 2
    // corner 3 falls away because it lies on 0.
    const Case cases[] = {
        {{0, 1, 3, 2}, true, {0, 1, 2}},
        {{0, 1, 0, 2}, true, {0, 1, 2}},
        {{0, 1, 2}, true, {0, 1, 2}},
        {{0, 1, 3}, false, {}},
        {{0, 1}, false, {}},
        // What is left after the repeats is a line: no triangle survives.
        {{0, 1, 0, 4}, false, {}},
    };
    for (const Case& c : cases) {
        Face face = faceOf(c.corners);
        EXPECT_EQ(face.validate(sourceOf(positions), 0.0), c.valid) << ::testing::PrintToString(c.corners);
        if (!c.valid)
            continue;
        std::vector<std::uint32_t> kept;
        for (const FaceCorner& corner : face.m_corners)
            kept.push_back(corner.valueIndex(0));
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(FaceTest, CornerIndicesGrowPastThoseKeptInPlaceAndCopyApart)
{
    FaceCorner::ValueIndices indices{1, 2, 3};
    indices.resize(7, 9);
    indices[5] = 6;
    const std::vector<std::uint32_t> grown = {1, 2, 3, 9, 9, 6, 9};
    auto values = [](const FaceCorner::ValueIndices& v) {
        std::vector<std::uint32_t> out;
        for (std::size_t i = 0; i < v.size(); ++i)
            out.push_back(v[i]);
        return out;
    };
    EXPECT_EQ(values(indices), grown);
    FaceCorner::ValueIndices copy = indices;
    copy[6] = 4;
    copy.push_back(8);
    EXPECT_EQ(values(indices), grown);
    EXPECT_EQ(values(copy), (std::vector<std::uint32_t>{1, 2, 3, 9, 9, 6, 4, 8}));
    FaceCorner::ValueIndices moved = std::move(copy);
    EXPECT_EQ(moved.size(), 8u);
    moved.resize(5);
    EXPECT_EQ(values(moved), (std::vector<std::uint32_t>{1, 2, 3, 9, 9}));
    moved.resize(2);
    // Shrinking to two forgets the 3, so growing again fills with 7 and brings back nothing old.
    moved.resize(4, 7);
    EXPECT_EQ(values(moved), (std::vector<std::uint32_t>{1, 2, 7, 7}));
    // copy was moved from above and must still take a new value; the next assignment to moved must
    // not reach it.
    copy = moved;
    moved = indices;
    EXPECT_EQ(values(copy), (std::vector<std::uint32_t>{1, 2, 7, 7}));
    EXPECT_EQ(values(moved), grown);
}

} // namespace
} // namespace quarn::visuals::geometry
