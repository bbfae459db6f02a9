/*
 * Blends two images into a copy of the filtered buffer, taking one pixel from each in step and
 * writing the result in the buffer's own format. The iterators deliver four channels per pixel,
 * combine works on each, and the converters store them.
 */
#include "quarn/graphics/filters/combinefilter.h"

#include <algorithm>
#include <cstring>

#include "quarn/graphics/filters/rgbaconverters.h"

namespace quarn::graphics::filters {

namespace {

std::uint8_t combine(std::int32_t operation, int a, int b)
{
    switch (operation) {
    case CombineFilter::OPERATION_ADD: return std::uint8_t(std::min(a + b, 255));
    // Sums stop at 255 and differences at 0 instead of wrapping: 200 + 100 gives 255, 50 - 80
    // gives 0.
    case CombineFilter::OPERATION_SUBTRACT: return std::uint8_t(std::max(a - b, 0));
    // The shift divides by 256, so 255 x 255 gives 254.
    default: return std::uint8_t((a * b) >> 8);
    }
}

} // namespace

void CombineFilter::filterImpl(const std::uint8_t* source, std::uint8_t* target, const PixelBufferFormat& format)
{
    // Pixels the sources do not reach keep the filtered buffer's own.
    std::memcpy(target, source, format.getByteSize());
    // Without both images, or with an unknown operation, the result is the plain copy.
    if (!m_first || !m_second || m_operation < OPERATION_ADD || m_operation > OPERATION_MULTIPLY)
        return;
    const RGBAConverters converters(format);
    PixelIterator a = m_first->pixels();
    PixelIterator b = m_second->pixels();
    const std::uint32_t step = format.getBytesPerPixel();
    std::uint8_t* end = target + std::size_t(format.getPixelCount()) * step;
    // The shortest of the three runs ends the loop.
    for (std::uint8_t* out = target; out < end && !a.atEnd() && !b.atEnd(); out += step, ++a, ++b) {
        const PixelBuffer::Pixel pa = *a;
        const PixelBuffer::Pixel pb = *b;
        std::uint8_t rgba[4];
        for (int c = 0; c < 4; ++c)
            rgba[c] = combine(m_operation, pa[c], pb[c]);
        converters.write(rgba, out);
    }
}

} // namespace quarn::graphics::filters
