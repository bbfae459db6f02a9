#pragma once

#include <cstdint>

#include "quarn/graphics/pixelconverter.h"
#include "quarn/graphics/pixelformatexception.h"

namespace quarn::graphics::filters {

// The two direct converters between a format and 8-bit R, G, B, A, made once
// for a whole filter run; UnsupportedPixelFormatException when either is missing.
class RGBAConverters
{
public:
    explicit RGBAConverters(const PixelFormat& format)
        : m_reader(PixelConverter::create(format, PixelFormat::RGBA8888)),
          m_writer(PixelConverter::create(PixelFormat::RGBA8888, format))
    {
        if (!m_reader || !m_writer)
            QUARN_THROW(UnsupportedPixelFormatException, format);
    }

    void read(const std::uint8_t* pixel, std::uint8_t* rgba, const Palette* palette) const
    {
        rgba[0] = rgba[1] = rgba[2] = 0;
        rgba[3] = 255;
        m_reader->convertPixel(pixel, rgba, palette);
    }
    void write(const std::uint8_t* rgba, std::uint8_t* pixel) const { m_writer->convertPixel(rgba, pixel, nullptr); }

private:
    PixelConverterRefPtr m_reader;
    PixelConverterRefPtr m_writer;
};

} // namespace quarn::graphics::filters
