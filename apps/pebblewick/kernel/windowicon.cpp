/*
 * Fills an RGBA buffer with an ellipse and passes the resulting image to the open display as its
 * icon.
 */
#include "apps/pebblewick/kernel/windowicon.h"

#include <cstdint>
#include <vector>

#include "apps/pebblewick/kernel/graphics.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelformat.h"

namespace quarn::pebblewick::kernel {

quarn::graphics::ImageRefPtr makeWindowIcon(int size)
{
    // Zeroed bytes are fully transparent, so pixels outside the ellipse need no write.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4, 0);
    // A flat grey ellipse with a darker rim on a clear background.
    const double centre = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // At size 48 the centre is 23.5 and the half axes are 23.04 and 17.28, so the ellipse
            // covers columns 1 to 46 and rows 7 to 40.
            const double dx = (x - centre) / (size * 0.48);
            const double dy = (y - centre) / (size * 0.36);
            const double distance = dx * dx + dy * dy;
            if (distance > 1.0)
                continue;
            const std::uint8_t grey[3] = {0x98, 0xa0, 0xa8};
            const std::uint8_t rim[3] = {0x50, 0x58, 0x60};
            // The distance is squared, so the rim starts at about 0.87 of the radius.
            const std::uint8_t* colour = distance > 0.75 ? rim : grey;
            std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            pixel[0] = colour[0];
            pixel[1] = colour[1];
            pixel[2] = colour[2];
            pixel[3] = 0xff;
        }
    }
    return new quarn::graphics::Image(pixels.data(), static_cast<std::uint32_t>(size),
                                      static_cast<std::uint32_t>(size), quarn::graphics::PixelFormat::RGBA8888);
}

void setWindowIcon()
{
    // The temporary reference holds the image until setIcon returns.
    if (quarn::graphics::Display::isDisplayOpen())
        quarn::graphics::Display::instance().setIcon(makeWindowIcon(48).get());
}

} // namespace quarn::pebblewick::kernel
