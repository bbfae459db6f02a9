#pragma once
// The generated PNGs the image-decoding benchmarks share.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pngfixtures.h"

namespace quarnbench {

enum Kind { KIND_RGB, KIND_RGBA, KIND_PALETTE, KIND_INTERLACED };

// Smooth gradients with some noise, so that the data compress like photos
// and drawings rather than like flat colour.
inline std::string makePng(Kind kind, std::uint32_t size)
{
    quarn::test::PngShape shape;
    shape.width = shape.height = size;
    shape.colorType = kind == KIND_RGBA ? PNG_COLOR_TYPE_RGB_ALPHA
                     : kind == KIND_PALETTE ? PNG_COLOR_TYPE_PALETTE
                                            : PNG_COLOR_TYPE_RGB;
    shape.interlaced = kind == KIND_INTERLACED;
    if (kind == KIND_PALETTE)
        for (int i = 0; i < 256; ++i)
            shape.palette.push_back(png_color{png_byte(i), png_byte(255 - i), png_byte(i * 7)});
    const int channels = kind == KIND_RGBA ? 4 : kind == KIND_PALETTE ? 1 : 3;
    std::vector<std::vector<png_byte>> rows(size, std::vector<png_byte>(std::size_t(size) * channels));
    std::uint32_t noise = 12345;
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size * channels; ++x) {
            noise = noise * 1103515245u + 12345u;
            rows[y][x] = png_byte((x / channels + y + x % channels * 40) / 8 + (noise >> 29));
        }
    return quarn::test::writePng(shape, rows);
}

// The four sample files at the benchmarks' size, made once.
inline const std::string& png(Kind kind)
{
    // The smoke run of the test suite (QUARN_BENCH_SMOKE set) decodes tiny images.
    static const std::uint32_t size = std::getenv("QUARN_BENCH_SMOKE") ? 32 : 2048;
    static const std::string files[] = {makePng(KIND_RGB, size), makePng(KIND_RGBA, size),
                                        makePng(KIND_PALETTE, size), makePng(KIND_INTERLACED, size)};
    return files[kind];
}

// The anchor decode: libpng straight from memory, every PNG as 8-bit RGBA as
// the engine's decoders give it. False when libpng refuses the file.
inline bool decodeWithLibpng(const std::string& file, std::vector<png_byte>& pixels)
{
    std::istringstream in(file);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Locals changed after setjmp would be indeterminate after the longjmp.
    volatile bool decoded = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_set_read_fn(png, &in, [](png_structp p, png_bytep data, size_t length) {
            static_cast<std::istringstream*>(png_get_io_ptr(p))->read(reinterpret_cast<char*>(data),
                                                                       std::streamsize(length));
        });
        png_read_info(png, info);
        png_set_strip_16(png);
        png_set_expand(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        const std::size_t rowBytes = png_get_rowbytes(png, info);
        const std::uint32_t height = png_get_image_height(png, info);
        pixels.resize(rowBytes * height);
        std::vector<png_bytep> rows(height);
        for (std::uint32_t y = 0; y < height; ++y)
            rows[y] = pixels.data() + y * rowBytes;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        decoded = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

} // namespace quarnbench
