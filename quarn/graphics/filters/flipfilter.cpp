/*
 * Turns an image upside down or mirrors it, in place, after copying it to the target. filterImpl
 * checks the format, then walks each face and its levels, handing them to flipLevel or
 * flipCompressedLevel. Compressed data is never decoded: whole block rows trade places, and the
 * pixel rows inside each block are reversed by rearranging index bits. That works only where
 * blocks line up with the image edge, hence the power-of-two rule.
 */
#include "quarn/graphics/filters/flipfilter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "quarn/graphics/pixelformatexception.h"

namespace quarn::graphics::filters {

namespace {

bool isPowerOfTwo(std::uint32_t size)
{
    // Clearing the lowest set bit leaves nothing only for a power of two: 8 & 7 is 0, 6 & 5 is 4.
    // Zero needs its own test, as it would pass the second.
    return size != 0 && (size & (size - 1)) == 0;
}

void swapBytes(std::uint8_t* a, std::uint8_t* b, std::size_t count)
{
    std::swap_ranges(a, a + count, b);
}

// The 2-bit index rows of a colour block: one byte per pixel row.
void reverseColorRows(std::uint8_t* block, bool twoRows)
{
    // Bytes 0 to 3 hold the two end colours, which apply to the whole block and stay put. With two
    // rows, only the first two index bytes belong to the image.
    if (twoRows) {
        std::swap(block[4], block[5]);
    } else {
        std::swap(block[4], block[7]);
        std::swap(block[5], block[6]);
    }
}

// Explicit alpha: one 16-bit word per row.
void reverseExplicitAlphaRows(std::uint8_t* block, bool twoRows)
{
    if (twoRows) {
        swapBytes(block, block + 2, 2);
    } else {
        swapBytes(block, block + 6, 2);
        swapBytes(block + 2, block + 4, 2);
    }
}

// Interpolated alpha: four 12-bit rows of 3-bit indices in bytes 2 to 7.
void reverseInterpolatedAlphaRows(std::uint8_t* block, bool twoRows)
{
    // Byte 2 ends up lowest, so row r starts at bit 12 * r. Row 1 covers bits 12 to 23, half of
    // byte 3 and all of byte 4, which is why swapping bytes would not do. The end values in bytes
    // 0 and 1 are not touched.
    std::uint64_t bits = 0;
    for (int i = 5; i >= 0; --i)
        bits = (bits << 8) | block[2 + i];
    std::uint64_t rows[4];
    for (int r = 0; r < 4; ++r)
        rows[r] = (bits >> (12 * r)) & 0xFFF;
    if (twoRows) {
        std::swap(rows[0], rows[1]);
    } else {
        std::swap(rows[0], rows[3]);
        std::swap(rows[1], rows[2]);
    }
    bits = rows[0] | (rows[1] << 12) | (rows[2] << 24) | (rows[3] << 36);
    for (int i = 0; i < 6; ++i)
        block[2 + i] = std::uint8_t(bits >> (8 * i));
}

enum BlockKind { BLOCK_DXT1, BLOCK_DXT3, BLOCK_DXT5 };

// DXT3 and DXT5 blocks are 16 bytes, alpha first, so their colour part starts at byte 8; a DXT1
// block is colour alone.
void reverseBlockRows(std::uint8_t* block, BlockKind kind, bool twoRows)
{
    switch (kind) {
    case BLOCK_DXT1: reverseColorRows(block, twoRows); break;
    case BLOCK_DXT3:
        reverseExplicitAlphaRows(block, twoRows);
        reverseColorRows(block + 8, twoRows);
        break;
    case BLOCK_DXT5:
        reverseInterpolatedAlphaRows(block, twoRows);
        reverseColorRows(block + 8, twoRows);
        break;
    }
}

BlockKind blockKindOf(const PixelFormat& format)
{
    if (format == PixelFormat::COMPRESSED_DXT1 || format == PixelFormat::COMPRESSED_DXT1A)
        return BLOCK_DXT1;
    if (format == PixelFormat::COMPRESSED_DXT3)
        return BLOCK_DXT3;
    if (format == PixelFormat::COMPRESSED_DXT5)
        return BLOCK_DXT5;
    QUARN_THROW(quarn::core::Exception, "Cannot flip image with pixel format " + format.toString());
}

void flipCompressedLevel(std::uint8_t* level, std::uint32_t width, std::uint32_t height, BlockKind kind,
                         std::uint32_t blockSize)
{
    // Rounded up, since a level smaller than 4 pixels still takes a whole block: width 2 gives (2
    // + 3) / 4 = 1.
    const std::size_t blockColumns = (width + 3) / 4;
    const std::size_t blockRows = (height + 3) / 4;
    const std::size_t rowBytes = blockColumns * blockSize;
    // One row of blocks has no partner to swap with, so only its insides are reversed. Height is 2
    // or 4 here, as filterImpl skips levels of height 1.
    if (height <= 4) {
        for (std::size_t i = 0; i < blockColumns; ++i)
            reverseBlockRows(level + i * blockSize, kind, height == 2);
        return;
    }
    // Heights from 8 up are powers of two, so the block rows are even in number and none is left
    // in the middle. Height 16 has 4: row 0 trades with 3, row 1 with 2.
    for (std::size_t r = 0; r < blockRows / 2; ++r) {
        std::uint8_t* top = level + r * rowBytes;
        std::uint8_t* bottom = level + (blockRows - 1 - r) * rowBytes;
        swapBytes(top, bottom, rowBytes);
        for (std::size_t i = 0; i < blockColumns; ++i) {
            reverseBlockRows(top + i * blockSize, kind, false);
            reverseBlockRows(bottom + i * blockSize, kind, false);
        }
    }
}

void flipLevel(std::uint8_t* level, std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel,
               bool vertical)
{
    const std::size_t rowBytes = std::size_t(width) * bytesPerPixel;
    if (vertical) {
        // An odd height keeps its middle row: with 5 rows, 0 trades with 4 and 1 with 3.
        for (std::uint32_t y = 0; y < height / 2; ++y)
            swapBytes(level + y * rowBytes, level + (height - 1 - y) * rowBytes, rowBytes);
        return;
    }
    if (bytesPerPixel > 16)
        return;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = level + y * rowBytes;
        // Pixels move as a whole, so the order of the bytes within each stays the same.
        for (std::uint32_t x = 0; x < width / 2; ++x)
            swapBytes(row + x * bytesPerPixel, row + (width - 1 - x) * bytesPerPixel, bytesPerPixel);
    }
}

std::size_t levelBytes(const PixelFormat& format, std::uint32_t width, std::uint32_t height)
{
    return std::size_t(
        PixelBufferFormat::computeByteSize(format, PixelBufferFormat::DIMENSION_2D, width, height, 1, 0));
}

} // namespace

// The format is left as it came, whether compressed or not; filterImpl refuses what it cannot
// flip.
bool FlipFilter::setupPixelFormat(PixelFormat& format)
{
    if (!format.isValid())
        QUARN_THROW(InvalidPixelFormatException, format);
    return true;
}

void FlipFilter::filterImpl(const std::uint8_t* source, std::uint8_t* target, const PixelBufferFormat& format)
{
    const bool compressed = format.hasCompressedType();
    BlockKind kind = BLOCK_DXT1;
    // Every refusal comes before the target is touched.
    if (compressed) {
        if (!m_vertical)
            QUARN_THROW(quarn::core::Exception, "Cannot flip compressed image horizontally!");
        if (!isPowerOfTwo(format.getWidth()) || !isPowerOfTwo(format.getHeight()))
            QUARN_THROW(quarn::core::Exception, "Cannot flip compressed image with a non power-of-2 size!");
        kind = blockKindOf(format);
    } else if (format.getBytesPerPixel() == 0) {
        QUARN_THROW(UnsupportedPixelFormatException, format);
    }
    // Source and target may be the same buffer; memcpy must not be given overlapping ranges.
    if (source != target)
        std::memcpy(target, source, format.getByteSize());
    if (format.getHeight() == 1 && m_vertical)
        return;

    const std::size_t faceBytes = format.getByteSize() / format.getFaceCount();
    for (std::uint32_t face = 0; face < format.getFaceCount(); ++face) {
        std::uint8_t* level = target + face * faceBytes;
        std::uint32_t width = format.getWidth();
        std::uint32_t height = format.getHeight();
        // The count leaves out the base level, so a count of 3 means four passes.
        for (std::uint32_t mip = 0; mip <= format.getMipCount(); ++mip) {
            // A level one row high is its own vertical flip, but the pointer must still move past
            // it. An 8x2 image flips its base and skips the 4x1, 2x1 and 1x1 levels.
            if (height > 1 || !m_vertical) {
                if (compressed)
                    flipCompressedLevel(level, width, height, kind, format.getBlockSize());
                else
                    flipLevel(level, width, height, format.getBytesPerPixel(), m_vertical);
            }
            level += levelBytes(format, width, height);
            width = std::max<std::uint32_t>(1, width / 2);
            height = std::max<std::uint32_t>(1, height / 2);
        }
    }
}

} // namespace quarn::graphics::filters
