/*
 * Resizes an image by picking the nearest source pixel for each target pixel, without blending.
 * setupFormats chooses a format whose pixels can be copied singly, and filterImpl works out one
 * index list for rows and one for columns, then copies pixel by pixel in that order.
 */
#include "quarn/graphics/filters/scaleimagefilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "quarn/graphics/pixelformatexception.h"

namespace quarn::graphics::filters {

namespace {

// The source index of each target index: the running sum of the steps,
// rounded to the nearest integer (halves to even) and kept inside the source.
std::vector<std::uint32_t> sourceIndices(std::uint32_t sourceSize, std::uint32_t targetSize)
{
    std::vector<std::uint32_t> indices(targetSize);
    const float step = float(sourceSize) / float(targetSize);
    float position = 0.0f;
    // Going from 2 to 4 the positions are 0, 0.5, 1 and 1.5, which round to 0, 0, 1 and 2; the cap
    // turns the last into 1, giving 0, 0, 1, 1. The cap needs a source size of at least 1, or the
    // subtraction wraps.
    for (std::uint32_t i = 0; i < targetSize; ++i, position += step)
        indices[i] = std::min(std::uint32_t(std::nearbyint(position)), sourceSize - 1);
    return indices;
}

// The copy loop with the pixel size known when compiling.
template <std::size_t STEP>
void copyPixels(const std::uint8_t* source, std::size_t rowBytes, std::uint8_t* target,
                const std::vector<std::uint32_t>& rows, const std::vector<std::uint32_t>& columns)
{
    // Target rows are written back to back with no padding, while source rows are found through
    // their own row size.
    for (std::uint32_t row : rows) {
        const std::uint8_t* in = source + std::size_t(row) * rowBytes;
        for (std::uint32_t column : columns) {
            std::memcpy(target, in + std::size_t(column) * STEP, STEP);
            target += STEP;
        }
    }
}

} // namespace

bool ScaleImageFilter::setupFormats(const PixelBufferFormat& source, PixelFormat& pixelFormat,
                                    PixelBufferFormat& target)
{
    // An image that already has the wanted size needs no new buffer, and the target format is left
    // unset.
    if (source.getWidth() == m_width && source.getHeight() == m_height)
        return false;
    // Single pixels cannot be picked out of compressed blocks.
    if (pixelFormat.hasCompressedType())
        pixelFormat = PixelFormat::RGBA8888;
    if (pixelFormat.getBytesPerPixel() == 0)
        QUARN_THROW(UnsupportedPixelFormatException, pixelFormat);
    target = PixelBufferFormat(m_width, m_height, pixelFormat, 0, 0, source.isFlipped());
    return true;
}

void ScaleImageFilter::filterImpl(const std::uint8_t* source, const PixelBufferFormat& sourceFormat,
                                  std::uint8_t* target, const PixelBufferFormat& targetFormat)
{
    // An empty source has no pixel to pick and would break the cap in sourceIndices, so the target
    // is left unwritten.
    if (sourceFormat.getWidth() == 0 || sourceFormat.getHeight() == 0)
        return;
    const std::size_t step = targetFormat.getBytesPerPixel();
    const std::vector<std::uint32_t> columns = sourceIndices(sourceFormat.getWidth(), m_width);
    const std::vector<std::uint32_t> rows = sourceIndices(sourceFormat.getHeight(), m_height);
    switch (step) {
    case 1: copyPixels<1>(source, sourceFormat.getRowBytes(), target, rows, columns); break;
    case 3: copyPixels<3>(source, sourceFormat.getRowBytes(), target, rows, columns); break;
    case 4: copyPixels<4>(source, sourceFormat.getRowBytes(), target, rows, columns); break;
    // Other pixel sizes, such as 2 or 8 bytes, run the same loop with the size read at run time.
    default:
        std::uint8_t* out = target;
        for (std::uint32_t row : rows) {
            const std::uint8_t* in = source + std::size_t(row) * sourceFormat.getRowBytes();
            for (std::uint32_t column : columns) {
                std::memcpy(out, in + column * step, step);
                out += step;
            }
        }
    }
}

} // namespace quarn::graphics::filters
