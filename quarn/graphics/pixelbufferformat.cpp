/*
 * Works out how many pixels and bytes an image of a given format, size and mip chain takes, and
 * derives new descriptions from existing ones. The constructors here all end in finish, which
 * settles pixel count, row bytes, mip count and byte size in that order, because the byte size is
 * computed from the values before it. Computed byte totals are held in 64 bits and pass a check
 * against MAX_BYTE_SIZE before they are stored in 32. The static computeByteSize does the counting
 * over levels, blocks and cube faces, and the member overload feeds it the object's own fields.
 */
#include "quarn/graphics/pixelbufferformat.h"

#include <algorithm>

namespace quarn::graphics {

namespace {

// Stops at 1, so 5x1 goes to 2x1 and then 1x1. A size of 0 also becomes 1.
std::uint32_t halve(std::uint32_t size)
{
    return std::max<std::uint32_t>(1, size / 2);
}

// Rounds up to whole blocks of four pixels: 4 gives 1, 5 gives 2, 0 gives 0. Widening before the
// addition keeps sizes near the 32-bit limit from wrapping.
std::uint64_t blocks(std::uint32_t size)
{
    return (std::uint64_t(size) + 3) / 4;
}

// Callers narrow their value to 32 bits right after the check, so this must not return.
[[noreturn]] void refuseSize(std::uint64_t bytes)
{
    QUARN_THROW(UnsupportedPixelBufferFormatException,
                "Pixel buffer of " + std::to_string(bytes) + " bytes is too large");
}

} // namespace

PixelBufferFormat::PixelBufferFormat(std::uint32_t width, const PixelFormat& format)
    : PixelBufferFormat(DIMENSION_1D, width, 1, 1, format)
{
}

PixelBufferFormat::PixelBufferFormat(std::uint32_t width, std::uint32_t height, const PixelFormat& format,
                                     std::uint32_t byteSize, std::uint32_t mipCount, bool flipped)
    : PixelBufferFormat(DIMENSION_2D, width, height, 1, format, 0, byteSize, mipCount, flipped)
{
}

PixelBufferFormat::PixelBufferFormat(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                     const PixelFormat& format, std::uint32_t byteSize, bool flipped)
    : PixelBufferFormat(DIMENSION_3D, width, height, depth, format, 0, byteSize, 0, flipped)
{
}

// A height or depth of 0 is taken as 1 so that an unused dimension does not zero the products in
// finish; the width is kept as given. The dimension must be set before finish runs, since
// getFaceCount reads it.
PixelBufferFormat::PixelBufferFormat(std::uint32_t dimension, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t depth, const PixelFormat& format, std::uint32_t rowBytes,
                                     std::uint32_t byteSize, std::uint32_t mipCount, bool flipped)
    : PixelFormat(format), m_dimension(dimension), m_width(width), m_height(height ? height : 1),
      m_depth(depth ? depth : 1), m_flipped(flipped)
{
    finish(rowBytes, byteSize, mipCount);
}

void PixelBufferFormat::finish(std::uint32_t rowBytes, std::uint32_t byteSize, std::uint32_t mipCount)
{
    const std::uint64_t pixels =
        std::uint64_t(m_depth) * getFaceCount() * std::uint64_t(m_height) * std::uint64_t(m_width);
    // Holding the count to this limit makes the cast below lossless.
    if (pixels > MAX_BYTE_SIZE)
        refuseSize(pixels);
    m_pixelCount = std::uint32_t(pixels);
    // A row size from the caller wins, which is how rows with padding at their end are described.
    m_rowBytes = rowBytes ? rowBytes : computeRowBytes(*this, m_width);
    m_mipCount = mipCount == FULL_MIPS ? fullMipCount(m_width, m_height, m_depth) : mipCount;
    m_byteSize = byteSize;
    // A size given by the caller is kept. Otherwise the width is taken back from the row size, so
    // padding is counted: 12-byte rows of 3-byte pixels count as 4 pixels wide even when m_width
    // is 3. A row size of 0 leaves the byte size at 0.
    if (m_byteSize == 0 && m_rowBytes != 0)
        m_byteSize = computeByteSize(widthFromRowBytes());
}

std::uint32_t PixelBufferFormat::computeRowBytes(const PixelFormat& format, std::uint32_t width)
{
    // A compressed row is one line of blocks: width 10 with 8-byte blocks takes 3 blocks, 24
    // bytes.
    const std::uint64_t bytes = format.isCompressed() ? format.getBlockSize() * blocks(width)
                                                      : std::uint64_t(width) * format.getBytesPerPixel();
    if (bytes > MAX_BYTE_SIZE)
        refuseSize(bytes);
    return std::uint32_t(bytes);
}

std::uint32_t PixelBufferFormat::fullMipCount(std::uint32_t width, std::uint32_t height, std::uint32_t depth)
{
    std::uint32_t count = 0;
    // The largest size decides the count while the others wait at 1: 5x3x1 goes to 2x1x1 and
    // 1x1x1, giving 2.
    while (width > 1 || height > 1 || depth > 1) {
        width = halve(width);
        height = halve(height);
        depth = halve(depth);
        ++count;
    }
    return count;
}

std::uint64_t PixelBufferFormat::computeByteSize(const PixelFormat& format, std::uint32_t dimension,
                                                 std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                                 std::uint32_t mipCount)
{
    const bool compressed = format.isCompressed();
    std::uint64_t total = 0;
    // No chain is longer than the halvings of a 32-bit size, whatever a caller asks.
    mipCount = std::min(mipCount, fullMipCount(width, height, depth) + 1);
    // The bound is inclusive, so a mipCount of 0 still counts the base level.
    for (std::uint32_t level = 0; level <= mipCount; ++level) {
        // Blocks are rounded up per level, so small levels still cost a whole block: a compressed
        // 8x8 image has levels of 4, 1, 1 and 1 blocks.
        const std::uint64_t units = compressed ? blocks(width) * blocks(height) * blocks(depth)
                                               : std::uint64_t(width) * height * depth;
        total += units * format.getBlockSize();
        if (total > MAX_BYTE_SIZE)
            refuseSize(total);
        width = halve(width);
        height = halve(height);
        depth = halve(depth);
    }
    // Each of the six faces has the whole chain. The total has passed the limit check by now, so
    // the product fits 64 bits, but it has to be checked again.
    total *= dimension == DIMENSION_CUBE ? 6 : 1;
    if (total > MAX_BYTE_SIZE)
        refuseSize(total);
    return total;
}

// Undoes computeRowBytes, padding included. Compressed widths come back as multiples of four: 24
// bytes of 8-byte blocks give 12, even for a width of 10. A zero unit size falls back to m_width
// instead of dividing by zero.
std::uint32_t PixelBufferFormat::widthFromRowBytes() const
{
    if (isCompressed())
        return getBlockSize() ? m_rowBytes / getBlockSize() * 4 : m_width;
    return getBytesPerPixel() ? m_rowBytes / getBytesPerPixel() : m_width;
}

std::uint32_t PixelBufferFormat::computeByteSize(std::uint32_t width) const
{
    return std::uint32_t(computeByteSize(*this, m_dimension, width, m_height, m_depth, m_mipCount));
}

PixelBufferFormat PixelBufferFormat::adoptLayout(const PixelFormat& format, const PixelBufferFormat& layout)
{
    return adoptLayout(format, layout, layout.isFlipped());
}

PixelBufferFormat PixelBufferFormat::adoptLayout(const PixelFormat& format, const PixelBufferFormat& layout,
                                                 bool flipped)
{
    PixelBufferFormat result(layout);
    // Assigns the base part alone, leaving the copied layout fields in place. It must come before
    // the size computation below, which reads the format from result.
    static_cast<PixelFormat&>(result) = format;
    result.m_flipped = flipped;
    const std::uint32_t oldBytes = layout.getBytesPerPixel();
    if (oldBytes != 0 && !layout.isCompressed() && !format.isCompressed()) {
        // Dividing first gives the pixels per row with padding: a 12-byte row of 3-byte pixels
        // holds 4, which makes 16 bytes at 4 bytes per pixel.
        const std::uint64_t rowBytes = std::uint64_t(layout.m_rowBytes) / oldBytes * format.getBytesPerPixel();
        const std::uint64_t byteSize = std::uint64_t(layout.m_byteSize) / oldBytes * format.getBytesPerPixel();
        if (byteSize > MAX_BYTE_SIZE)
            refuseSize(byteSize);
        result.m_rowBytes = std::uint32_t(rowBytes);
        result.m_byteSize = std::uint32_t(byteSize);
    } else {
        // Without a bytes-per-pixel ratio on both sides the sizes are computed afresh from the
        // real width, so row padding of the layout is not carried over.
        result.m_rowBytes = computeRowBytes(format, layout.m_width);
        result.m_byteSize = result.computeByteSize(layout.m_width);
    }
    return result;
}

bool PixelBufferFormat::sameLayout(const PixelBufferFormat& a, const PixelBufferFormat& b)
{
    if (a.m_dimension != b.m_dimension || a.m_width != b.m_width || a.m_height != b.m_height ||
        a.m_depth != b.m_depth || a.m_rowBytes != b.m_rowBytes)
        return false;
    // When a has a lone depth channel, b only needs a first channel of depth with the same bit
    // count, so further channels in b do not matter. The test starts from a, so the order of the
    // arguments counts.
    if (a.getChannelCount() == 1 && a.getChannel(0).m_content == Channel::DEPTH)
        return b.getChannelCount() > 0 && b.getChannel(0).m_content == Channel::DEPTH &&
               b.getChannel(0).m_bitCount == a.getChannel(0).m_bitCount;
    return a.getPixelFormat() == b.getPixelFormat();
}

PixelBufferFormat PixelBufferFormat::nextLevel() const
{
    PixelBufferFormat result(*this);
    result.m_width = halve(m_width);
    result.m_height = halve(m_height);
    result.m_depth = halve(m_depth);
    result.m_pixelCount = result.m_width * result.m_height * result.m_depth * getFaceCount();
    // Rows of the new level are packed, whatever padding this level has. The byte size comes last
    // because it reads the halved height and depth from result.
    result.m_rowBytes = computeRowBytes(*this, result.m_width);
    result.m_byteSize = result.computeByteSize(result.m_width);
    return result;
}

void PixelBufferFormat::setMipCount(std::uint32_t count)
{
    m_mipCount = count;
    // Replaces any byte size the caller once gave with a computed one.
    m_byteSize = computeByteSize(widthFromRowBytes());
}

std::string PixelBufferFormat::toString() const
{
    std::string text;
    switch (m_dimension) {
    case DIMENSION_1D: text = std::to_string(m_width); break;
    case DIMENSION_3D:
        text = std::to_string(m_width) + "x" + std::to_string(m_height) + "x" + std::to_string(m_depth);
        break;
    case DIMENSION_CUBE: text = std::to_string(m_width) + "x" + std::to_string(m_height) + "^3"; break;
    default: text = std::to_string(m_width) + "x" + std::to_string(m_height); break;
    }
    text += ", " + std::to_string(getTotalBits()) + "bpp";
    if (isValid())
        text += " (" + PixelFormat::toString() + ")";
    return text;
}

} // namespace quarn::graphics
