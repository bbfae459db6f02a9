/*
 * Multiplies the colour of each pixel by its alpha, going through 8-bit RGBA and back.
 */
#include "quarn/graphics/filters/premultiplyalphafilter.h"

#include "quarn/graphics/filters/rgbaconverters.h"

namespace quarn::graphics::filters {

void PremultiplyAlphaFilter::filterImpl(const std::uint8_t* source, std::uint8_t* target,
                                        const PixelBufferFormat& format)
{
    const RGBAConverters converters(format);
    const std::uint32_t step = format.getBytesPerPixel();
    // Counted from the byte size, so the walk takes in the whole buffer rather than just the top
    // level.
    const std::uint32_t count = format.getByteSize() / step;
    for (std::uint32_t i = 0; i < count; ++i, source += step, target += step) {
        std::uint8_t rgba[4];
        converters.read(source, rgba, nullptr);
        // Alpha itself is kept. Colour 200 with alpha 128 becomes 100; with alpha 255 it becomes
        // 199, as the shift divides by 256.
        for (int c = 0; c < 3; ++c)
            rgba[c] = std::uint8_t((unsigned(rgba[c]) * rgba[3]) >> 8);
        converters.write(rgba, target);
    }
}

} // namespace quarn::graphics::filters
