/*
 * Runs the mipmap iterator template over a fake format, so the level arithmetic is tested without
 * real pixel formats. walk() steps through the levels and records the byte offset and width of
 * each, and the tests compare that list with offsets worked out by hand. No pixel is read; the
 * buffers only give the iterator an address to advance.
 */
#include "quarn/graphics/mipmapiterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quarn::graphics {
namespace {

// A stand-in format of one byte per pixel, with the level operations the
// iterator uses.
struct FakeFormat
{
    struct Pixel
    {
    };
    // A byteSize of 0 means the size is computed at one byte per pixel, which is what nextLevel()
    // relies on. A test passes a size of its own to describe a whole chain or data that is cut
    // short.
    FakeFormat(std::uint32_t dimension, std::uint32_t width, std::uint32_t height, std::uint32_t depth, Pixel,
               std::uint32_t, std::uint32_t byteSize, std::uint32_t mips, bool)
        : dimension(dimension), width(width), height(height), depth(depth), mips(mips),
          bytes(byteSize ? byteSize : width * height * depth)
    {
    }
    std::uint32_t getDimension() const { return dimension; }
    std::uint32_t getWidth() const { return width; }
    std::uint32_t getHeight() const { return height; }
    std::uint32_t getDepth() const { return depth; }
    Pixel getPixelFormat() const { return {}; }
    std::uint32_t getRowBytes() const { return width; }
    bool isFlipped() const { return false; }
    std::uint32_t getByteSize() const { return bytes; }
    std::uint32_t getMipCount() const { return mips; }
    // Sides are halved but stop at 1, so 8x8x1 gives 4x4x1 and 64 bytes become 16. The mip count
    // stops at 0 because the unsigned value would otherwise wrap.
    FakeFormat nextLevel() const
    {
        return FakeFormat(dimension, std::max(width / 2, 1u), std::max(height / 2, 1u), std::max(depth / 2, 1u), {},
                          0, 0, mips ? mips - 1 : 0, false);
    }

    std::uint32_t dimension, width, height, depth, mips, bytes;
};

std::vector<std::pair<std::uint32_t, std::uint32_t>> walk(const FakeFormat& format, std::uint8_t* data)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> levels;
    for (MipmapIteratorT<FakeFormat> it(format, data); !it.atEnd(); it.next())
        levels.emplace_back(static_cast<std::uint32_t>(it.getData() - data), it.getLevelFormat().getWidth());
    return levels;
}

TEST(MipmapIteratorTest, WalksEveryLevelOfTheChain)
{
    std::vector<std::uint8_t> data(64 + 16 + 4 + 1);
    // A mip count of 3 means three levels below the top one, hence four entries; the sizes 64, 16,
    // 4 and 1 add up to the 85 bytes given.
    const FakeFormat chain(2, 8, 8, 1, {}, 8, 85, 3, false);
    EXPECT_EQ(walk(chain, data.data()),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 8}, {64, 4}, {80, 2}, {84, 1}}));
    // Without mips only the top level.
    const FakeFormat single(2, 8, 8, 1, {}, 8, 64, 0, false);
    EXPECT_EQ(walk(single, data.data()).size(), 1u);
}

TEST(MipmapIteratorTest, CubeMapsWalkTheFirstFaceOnly)
{
    std::vector<std::uint8_t> data(6 * (16 + 4 + 1));
    // One face takes 16 + 4 + 1 = 21 bytes. The walk ends there and does not go on into the other
    // five faces, though the data holds 126 bytes.
    const FakeFormat cube(4, 4, 4, 1, {}, 4, 6 * 21, 2, false);
    EXPECT_EQ(walk(cube, data.data()),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 4}, {16, 2}, {20, 1}}));
}

TEST(MipmapIteratorTest, DataShorterThanTheChainEndsTheWalk)
{
    std::vector<std::uint8_t> data(70);
    // Claims three levels but holds only 70 bytes: the 16-byte level would overrun.
    const FakeFormat claimed(2, 8, 8, 1, {}, 8, 70, 3, false);
    EXPECT_EQ(walk(claimed, data.data()).size(), 1u);
}

} // namespace
} // namespace quarn::graphics
