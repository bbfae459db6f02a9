#pragma once
// The generated PNGs the image-decoding benchmarks share.

#include <cstdint>
#include <cstdlib>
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

} // namespace quarnbench
