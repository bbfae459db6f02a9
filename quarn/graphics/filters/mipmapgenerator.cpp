/*
 * Builds a chain of smaller levels behind each face of an image. setupFormats settles the pixel
 * format and the number of levels, and filterImpl copies the top level and has halveLevel make
 * each further one from the level just written. The averaging relies on one byte per channel,
 * which setupFormats ensures by switching other formats to RGBA8888.
 */
#include "quarn/graphics/filters/mipmapgenerator.h"

#include <algorithm>
#include <cstring>

namespace quarn::graphics::filters {

namespace {

bool isPowerOfTwo(std::uint32_t size)
{
    return size != 0 && (size & (size - 1)) == 0;
}

// The averaging walks one byte per channel.
bool hasByteChannels(const PixelFormat& format)
{
    // One byte per channel on average is not enough, as channels of uneven width could add up to
    // the same size; the loop checks each one.
    if (format.getBytesPerPixel() != format.getChannelCount())
        return false;
    for (unsigned i = 0; i < format.getChannelCount(); ++i)
        if (format.getChannel(i).m_bitCount != 8)
            return false;
    return true;
}

std::uint8_t average(unsigned a, unsigned b, unsigned c, unsigned d)
{
    // Four bytes add up to at most 1020, so the result fits a byte. The fraction is dropped: 1, 2,
    // 2, 2 gives 1.75, stored as 1.
    return std::uint8_t(double(a + b + c + d) * 0.25);
}

// One level from the previous one of size width x height.
void halveLevel(const std::uint8_t* previous, std::uint32_t width, std::uint32_t height, std::uint32_t stride,
                std::uint8_t* next)
{
    const std::uint32_t nextWidth = std::max<std::uint32_t>(1, width / 2);
    const std::uint32_t nextHeight = std::max<std::uint32_t>(1, height / 2);
    const std::size_t row = std::size_t(width) * stride;
    for (std::uint32_t y = 0; y < nextHeight; ++y)
        for (std::uint32_t x = 0; x < nextWidth; ++x) {
            std::uint8_t* out = next + (std::size_t(y) * nextWidth + x) * stride;
            for (std::uint32_t c = 0; c < stride; ++c) {
                // With one row left there is no row below to read, so two neighbours are counted
                // twice, which equals their plain average. The width == 1 case does the same
                // downwards. A 1x1 level must not come here, since it has no neighbour at all.
                if (height == 1) {
                    const std::uint8_t* p = previous + std::size_t(2 * x) * stride + c;
                    out[c] = average(p[0], p[stride], p[0], p[stride]);
                } else if (width == 1) {
                    const std::uint8_t* p = previous + std::size_t(2 * y) * row + c;
                    out[c] = average(p[0], p[row], p[0], p[row]);
                } else {
                    const std::uint8_t* p = previous + std::size_t(2 * y) * row + std::size_t(2 * x) * stride + c;
                    out[c] = average(p[0], p[stride], p[row], p[row + stride]);
                }
            }
        }
}

} // namespace

bool MipmapGenerator::setupFormats(const PixelBufferFormat& source, PixelFormat& pixelFormat,
                                   PixelBufferFormat& target)
{
    if (source.getDimension() == PixelBufferFormat::DIMENSION_3D)
        QUARN_THROW(UnsupportedPixelBufferFormatException, source);
    if (!isPowerOfTwo(source.getWidth()) || !isPowerOfTwo(source.getHeight()))
        QUARN_THROW(UnsupportedPixelBufferFormatException,
                    "Can't generate mipmaps for images which are not power-of-two (" + source.toString() + ")");
    std::uint32_t levels = PixelBufferFormat::fullMipCount(source.getWidth(), source.getHeight(), source.getDepth());
    // A negative count keeps the full chain; a larger request than the full chain is cut down to
    // it.
    if (m_levels >= 0)
        levels = std::min(levels, std::uint32_t(m_levels));
    // The source already has the requested number of levels. A request for the full chain does not
    // take this exit.
    if (m_levels >= 0 && std::uint32_t(m_levels) == source.getMipCount())
        return false;
    // Compressed blocks and channels wider or narrower than a byte are
    // averaged in 8-bit RGBA.
    if (pixelFormat.hasCompressedType() || !hasByteChannels(pixelFormat))
        pixelFormat = PixelFormat::RGBA8888;
    // The source's row size only suits its own pixel format, so a converted target passes 0 in its
    // place.
    const bool converted = pixelFormat != source.getPixelFormat();
    target = PixelBufferFormat(source.getDimension(), source.getWidth(), source.getHeight(), source.getDepth(),
                               pixelFormat, converted ? 0 : source.getRowBytes(), 0, levels, source.isFlipped());
    return true;
}

void MipmapGenerator::filterImpl(const std::uint8_t* source, const PixelBufferFormat& sourceFormat,
                                 std::uint8_t* target, const PixelBufferFormat& targetFormat)
{
    const std::uint32_t faces = targetFormat.getFaceCount();
    // The channel count doubles as the pixel size in bytes, given the formats setupFormats lets
    // through.
    const std::uint32_t stride = targetFormat.getChannelCount();
    const std::size_t sourceFace = sourceFormat.getByteSize() / faces;
    const std::size_t targetFace = targetFormat.getByteSize() / faces;
    const std::size_t topLevel = std::size_t(sourceFormat.getRowBytes()) * sourceFormat.getHeight();
    for (std::uint32_t face = 0; face < faces; ++face) {
        const std::uint8_t* in = source + face * sourceFace;
        std::uint8_t* out = target + face * targetFace;
        // The copy is held to one face of the target, so it cannot run into the next.
        std::memcpy(out, in, std::min(topLevel, targetFace));
        std::uint32_t width = targetFormat.getWidth();
        std::uint32_t height = targetFormat.getHeight();
        std::uint8_t* previous = out;
        // Stops at 1x1 even if more levels are counted, which keeps halveLevel inside its input.
        // From 8x2 the levels are 4x1, 2x1 and 1x1; with 4-byte pixels they start at bytes 64, 80
        // and 88 of the face.
        for (std::uint32_t level = 0; level < targetFormat.getMipCount() && (width > 1 || height > 1); ++level) {
            std::uint8_t* next = previous + std::size_t(width) * height * stride;
            halveLevel(previous, width, height, stride, next);
            width = std::max<std::uint32_t>(1, width / 2);
            height = std::max<std::uint32_t>(1, height / 2);
            previous = next;
        }
    }
}

} // namespace quarn::graphics::filters
