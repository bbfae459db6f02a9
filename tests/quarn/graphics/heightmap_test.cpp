#include <gtest/gtest.h>

#include <cmath>

#include "quarn/graphics/bumpmap.h"
#include "quarn/graphics/heightmap.h"
#include "quarn/graphics/image.h"
#include "quarn/io/ioexception.h"
#include "tests/quarn/graphics/texturetestfiles.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::graphics {
namespace {

// Counts the hook's calls.
class WatchedHeightMap : public HeightMap
{
public:
    std::vector<std::int32_t> changed;

protected:
    void heightsChanged(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) override
    {
        changed = {x0, y0, x1, y1};
    }
};

TEST(HeightMapTest, CreateDerivesTheSizeFromTheExtent)
{
    HeightMap map;
    map.create(0, 0, 63, 31);
    EXPECT_EQ(map.getWidth(), 64);
    EXPECT_EQ(map.getHeight(), 32);
    EXPECT_EQ(map.getCount(), 64u * 32u);
    for (std::int32_t y = 0; y < 32; y += 7)
        for (std::int32_t x = 0; x < 64; x += 9)
            EXPECT_EQ(map.getHeight(x, y), 0.0f);
    map.create(5, 3, 10.0f, 10.0f);
    EXPECT_EQ(map.getWidth(), 5);
    EXPECT_EQ(map.getExtentX(), 10.0f);
}

TEST(HeightMapTest, SamplesInterpolateAndRepeat)
{
    WatchedHeightMap map;
    map.create(4, 2, 3, 1);
    // Row 0: 0 4 8 12, row 1: 1 5 9 13.
    const float heights[] = {0, 4, 8, 12, 1, 5, 9, 13};
    map.setHeights(heights);
    EXPECT_EQ(map.changed, (std::vector<std::int32_t>{0, 0, 3, 1}));
    const float cases[][3] = {{0, 0, 0},      {1, 1, 5},      {0.5f, 0, 2},  {1.5f, 0.5f, 6.5f},
                              {-0.5f, 0, 6},  {3.5f, 0, 6},   {4, 0, 0},     {-1, -1, 13},
                              {0, 1.5f, 0.5f}, {-4.25f, 0, 3}, {2, 0.25f, 8.25f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(map.getInterpolatedHeight(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST(HeightMapTest, NormalsPointUpAndAwayFromTheSlope)
{
    HeightMap map;
    map.create(4, 4, 3, 3);
    EXPECT_FLOAT_EQ(map.getNormal(1, 1).y, 1.0f);

    // Heights rising by 1 along x: the normal leans towards -x by 45 degrees.
    std::vector<float> ramp;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ramp.push_back(float(x));
    map.setHeights(ramp.data());
    const quarn::math::Vector normal = map.getNormal(1, 1);
    EXPECT_NEAR(normal.x, -std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(normal.y, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(normal.z, 0.0f, 1e-5);
    EXPECT_EQ(normal.w, 1.0f);
}

TEST(HeightMapTest, AnEmptyMapAnswersZero)
{
    HeightMap map;
    EXPECT_EQ(map.getInterpolatedHeight(1.5f, -2.0f), 0.0f);
    EXPECT_EQ(map.getHeight(3, 3), 0.0f);
    const quarn::math::Vector normal = map.getNormal(0, 0);
    EXPECT_FLOAT_EQ(normal.y, 1.0f);
    map.create(0, 0, -1.0f, 5.0f);
    EXPECT_EQ(map.getInterpolatedHeight(0, 0), 0.0f);
}

ImageRefPtr grayImage(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& values)
{
    return ImageRefPtr(new Image(values.data(), width, height, PixelFormat::GRAYSCALE));
}

TEST(BumpMapTest, AFlatHeightMapGivesTheUpNormalInside)
{
    BumpMapRefPtr bump(new BumpMap);
    bump->loadHeightMap(*grayImage(4, 3, std::vector<std::uint8_t>(12, 90)));
    EXPECT_EQ(bump->getWidth(), 4u);
    EXPECT_EQ(bump->getPixelBuffer()->getPixelFormat(), PixelFormat::RGB888);
    for (std::int32_t x = 1; x <= 2; ++x) {
        const PixelBuffer::Pixel pixel = bump->getPixel(x, 1);
        EXPECT_EQ(pixel[0], 127);
        EXPECT_EQ(pixel[1], 127);
        EXPECT_EQ(pixel[2], 255);
    }
}

TEST(BumpMapTest, SlopesTiltTheNormal)
{
    // Heights rise by 50 per column: dx = 100 * 0.01 = 1 at the middle.
    std::vector<std::uint8_t> values;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            values.push_back(std::uint8_t(50 * x));
    BumpMapRefPtr bump(new BumpMap);
    bump->loadHeightMap(*grayImage(3, 3, values));
    const float s = 1.0f / std::sqrt(2.0f);
    const PixelBuffer::Pixel pixel = bump->getPixel(1, 1);
    EXPECT_EQ(pixel[0], std::uint8_t((1.0f - s) * 127.5f));
    EXPECT_EQ(pixel[1], 127);
    EXPECT_EQ(pixel[2], std::uint8_t((s + 1.0f) * 127.5f));

    // Colour images are read as gray.
    std::vector<std::uint8_t> rgb;
    for (std::uint8_t value : values)
        rgb.insert(rgb.end(), {value, value, value});
    BumpMapRefPtr fromColour(new BumpMap);
    fromColour->loadHeightMap(*ImageRefPtr(new Image(rgb.data(), 3, 3, PixelFormat::RGB888)));
    EXPECT_EQ(fromColour->getPixel(1, 1), pixel);
}

TEST(BumpMapTest, SmallOrMissingHeightMapsAreRefused)
{
    BumpMapRefPtr bump(new BumpMap);
    for (auto [width, height] : {std::pair{2u, 10u}, std::pair{10u, 2u}, std::pair{0u, 0u}}) {
        try {
            bump->loadHeightMap(*grayImage(width, height, std::vector<std::uint8_t>(width * height, 1)));
            ADD_FAILURE() << width << "x" << height;
        } catch (const quarn::core::Exception& error) {
            EXPECT_EQ(error.getMessage(), "Invalid heightmap!");
        }
    }

    const std::filesystem::path directory = quarn::test::freshScratchDirectory("bumpmap");
    test::writeColorTGA(directory / "small.tga", 2, 2, 5, 5, 5);
    test::writeColorTGA(directory / "good.tga", 3, 3, 9, 9, 9);
    const test::AssetRoot root(directory);
    try {
        bump->loadHeightMapFromFile("small.tga");
        ADD_FAILURE() << "a 2x2 file was taken";
    } catch (const quarn::io::IOException& error) {
        EXPECT_EQ(error.getFileName(), "small.tga");
        EXPECT_NE(error.getMessage().find("Invalid heightmap!"), std::string::npos) << error.getMessage();
    }
    try {
        bump->loadHeightMapFromFile("missing.tga");
        ADD_FAILURE() << "a missing file was taken";
    } catch (const quarn::io::FileNotFoundException& error) {
        EXPECT_EQ(error.getFileName(), "missing.tga");
    }
    bump->loadHeightMapFromFile("good.tga");
    EXPECT_EQ(bump->getPixel(1, 1)[2], 255);
}

} // namespace
} // namespace quarn::graphics
