#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "quarn/graphics/heightmap.h"
#include "quarn/graphics/heixeliterator.h"
#include "quarn/graphics/heixeliteratorrectangle.h"

namespace quarn::graphics {
namespace {

using quarn::core::BufferBase;

// A 5 x 4 map whose heixel (x, y) holds 10 y + x; it records every report.
class RecordingMap : public HeightMap
{
public:
    RecordingMap()
    {
        create(5, 4, 4.0f, 3.0f);
        std::vector<float> heights(20);
        for (int i = 0; i < 20; ++i)
            heights[std::size_t(i)] = float(10 * (i / 5) + i % 5);
        setHeights(heights.data());
        reports.clear();
    }

    std::vector<std::array<std::int32_t, 4>> reports;

protected:
    void heightsChanged(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) override
    {
        reports.push_back({x0, y0, x1, y1});
    }
};

// The heights an iterator passes over, in order.
template <typename Iterator> std::vector<float> walk(Iterator& it)
{
    std::vector<float> seen;
    for (; it; ++it) {
        EXPECT_EQ(*it, float(10 * it.getY() + it.getX()));
        seen.push_back(*it);
    }
    return seen;
}

TEST(HeixelIteratorTest, WalksTheWholeMapRowByRow)
{
    RecordingMap map;
    {
        HeixelIterator it(map);
        EXPECT_EQ(map.getLockState(), BufferBase::LOCK_READ_WRITE);
        EXPECT_EQ(walk(it).size(), 20u);
        EXPECT_EQ(it.getX(), 0);
        EXPECT_EQ(it.getY(), 4);
    }
    EXPECT_EQ(map.getLockState(), 0);
    EXPECT_TRUE(map.reports.empty());
}

TEST(HeixelIteratorTest, RectanglesWalkTheirColumnsAndRowsCutToTheMap)
{
    struct Case { int x0, y0, x1, y1; std::vector<float> heights; };
    const Case cases[] = {
        {1, 1, 4, 3, {11, 12, 13, 21, 22, 23}},
        {-2, 2, 1, 9, {20, 30}},
        {3, 0, 7, 1, {3, 4}},
        {4, 3, 5, 4, {34}},
        {0, 0, 5, 4, {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 30, 31, 32, 33, 34}},
        {2, 1, 2, 3, {}},
        {3, 3, 1, 4, {}},
        {5, 0, 9, 4, {}},
        {0, 4, 5, 6, {}},
    };
    for (const Case& c : cases) {
        RecordingMap map;
        {
            HeixelIteratorRectangle it(map, c.x0, c.y0, c.x1, c.y1);
            EXPECT_EQ(walk(it), c.heights) << c.x0 << "," << c.y0 << " .. " << c.x1 << "," << c.y1;
        }
        EXPECT_EQ(map.getLockState(), 0);
    }
}

TEST(HeixelIteratorTest, EditsReportTheRectangleTheyTouchedOnce)
{
    RecordingMap map;
    {
        HeixelIteratorRectangle it(map, 1, 0, 4, 4);
        for (; it; ++it)
            if ((it.getX() == 3 && it.getY() == 1) || (it.getX() == 2 && it.getY() == 2))
                it.setHeight(-1.0f);
        EXPECT_TRUE(map.reports.empty());
    }
    // Inclusive corners, as the map's own setHeights reports.
    ASSERT_EQ(map.reports.size(), 1u);
    EXPECT_EQ(map.reports[0], (std::array<std::int32_t, 4>{2, 1, 3, 2}));
    EXPECT_EQ(map.getHeight(3, 1), -1.0f);
    EXPECT_EQ(map.getHeight(2, 2), -1.0f);
    EXPECT_EQ(map.getHeight(3, 2), 23.0f);

    // A single heixel in the map's last corner.
    map.reports.clear();
    {
        HeixelIteratorRectangle it(map, 4, 3, 5, 4);
        it.setHeight(7.0f);
    }
    ASSERT_EQ(map.reports.size(), 1u);
    EXPECT_EQ(map.reports[0], (std::array<std::int32_t, 4>{4, 3, 4, 3}));
}

TEST(HeixelIteratorTest, CopiesReadOnlyWhileNoOneWrites)
{
    RecordingMap map;
    HeixelIteratorRectangle it(map, 1, 1, 4, 3);
    ++it;
    {
        // The source still holds its write lock.
        HeixelIteratorRectangle copy(it);
        EXPECT_EQ(copy.getPosition(), nullptr);
        EXPECT_FALSE(copy);
    }
    EXPECT_EQ(map.getLockState(), BufferBase::LOCK_READ_WRITE);

    it.unlock();
    EXPECT_EQ(map.getLockState(), 0);
    EXPECT_EQ(*it, 12.0f);
    {
        HeixelIteratorRectangle copy(it);
        EXPECT_EQ(map.getLockState(), BufferBase::LOCK_READ);
        EXPECT_EQ(walk(copy), (std::vector<float>{12, 13, 21, 22, 23}));
    }
    EXPECT_EQ(map.getLockState(), 0);

    // A lock taken after an iterator let go is not the iterator's to end.
    {
        HeixelIteratorRectangle released(map, 0, 0, 2, 2);
        released.unlock();
        map.lock(BufferBase::LOCK_READ, 0, map.getCount());
    }
    EXPECT_EQ(map.getLockState(), BufferBase::LOCK_READ);
    map.unlock();
}

TEST(HeixelIteratorTest, NormalsLeanAwayFromTheSlopeAndStandUpOnTheBorder)
{
    RecordingMap map;
    HeixelIteratorRectangle it(map, 0, 0, 5, 4);
    for (; it; ++it) {
        const quarn::math::Vector n = it.normal();
        const bool border = it.getX() == 0 || it.getY() == 0 || it.getX() == 4 || it.getY() == 3;
        // Heights climb 1 a column and 10 a row.
        const float gx = -8.0f, gz = -80.0f;
        const float length = std::sqrt(gx * gx + gz * gz + 64.0f);
        EXPECT_NEAR(n.x, border ? 0.0f : gx / length, 1e-6f) << it.getX() << "," << it.getY();
        EXPECT_NEAR(n.y, border ? 1.0f : 8.0f / length, 1e-6f);
        EXPECT_NEAR(n.z, border ? 0.0f : gz / length, 1e-6f);
        EXPECT_EQ(n.w, 1.0f);
    }
}

} // namespace
} // namespace quarn::graphics
