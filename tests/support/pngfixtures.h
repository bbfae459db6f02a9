#pragma once

#include <csetjmp>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <png.h>

namespace quarn::test {

// A PNG written by libpng itself: samples are given per row as the file
// holds them (packed for depths below 8, big-endian for 16).
struct PngShape
{
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;  // tRNS of palette images
    bool hasTransparentColor = false;
    png_color_16 transparentColor{};     // tRNS of grey and RGB images
    int compressionLevel = -1;           // zlib's level; 0 writes stored blocks
    int compressionStrategy = -1;        // zlib's strategy, e.g. Z_FIXED
    std::size_t idatSize = 0;            // split the data into IDAT chunks of this size
};

namespace pngfixtures {

inline void appendBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

inline void noFlush(png_structp) {}

inline bool writeFrame(png_structp png, png_infop info, const PngShape& shape, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, shape.width, shape.height, shape.bitDepth, shape.colorType,
                 shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!shape.palette.empty())
        png_set_PLTE(png, info, shape.palette.data(), int(shape.palette.size()));
    if (!shape.paletteAlpha.empty())
        png_set_tRNS(png, info, shape.paletteAlpha.data(), int(shape.paletteAlpha.size()), nullptr);
    if (shape.hasTransparentColor)
        png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16p>(&shape.transparentColor));
    if (shape.compressionLevel >= 0)
        png_set_compression_level(png, shape.compressionLevel);
    if (shape.compressionStrategy >= 0)
        png_set_compression_strategy(png, shape.compressionStrategy);
    if (shape.idatSize > 0)
        png_set_compression_buffer_size(png, shape.idatSize);
    png_write_info(png, info);
    if (shape.interlaced)
        png_set_interlace_handling(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace pngfixtures

// rows[y] holds the file's row y.
inline std::string writePng(const PngShape& shape, std::vector<std::vector<png_byte>> rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    png_set_write_fn(png, &out, pngfixtures::appendBytes, pngfixtures::noFlush);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    const bool written = pngfixtures::writeFrame(png, info, shape, pointers.data());
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw std::runtime_error("fixture PNG not written");
    return out;
}

} // namespace quarn::test
