// Single-pixel reads of a 256 x 256 texture through Texture::getPixel: the
// RGB888 and RGBA8888 fast paths and the converting path (BGRA8888), beside
// the anchor, PixelBuffer::getPixel reading the same RGBA8888 image. Rates
// are in million pixels per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "quarn/graphics/image.h"
#include "quarn/graphics/texture.h"

namespace {

using namespace quarn::graphics;

// Both sides of the square image; one pass reads 256 * 256 = 65536 pixels.
constexpr std::uint32_t SIZE = 256;

ImageRefPtr patternImage(const PixelFormat& format)
{
    std::vector<std::uint8_t> rgba(std::size_t(SIZE) * SIZE * 4);
    // The fixed start value makes the pattern the same for each format and run. The generator
    // relies on unsigned wrap-around, and the top byte is taken because the low bits repeat after
    // short periods.
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : rgba) {
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
    ImageRefPtr image(new Image(rgba.data(), SIZE, SIZE, PixelFormat::RGBA8888));
    image->setPixelFormat(format);
    return image;
}

void setRate(benchmark::State& state)
{
    // One iteration counts as 0.065536 million pixels; the flag multiplies this by the iterations
    // and divides by the time. A pass of 1 ms therefore shows as 65.536.
    state.counters["MPix/s"] =
        benchmark::Counter(double(SIZE) * SIZE / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

template <class Source>
void readAll(benchmark::State& state, const Source& source)
{
    for (auto _ : state) {
        std::uint32_t sum = 0;
        // Walks along rows, and the sum of one component keeps each read in use.
        for (std::uint32_t y = 0; y < SIZE; ++y)
            for (std::uint32_t x = 0; x < SIZE; ++x)
                sum += source.getPixel(x, y)[1];
        benchmark::DoNotOptimize(sum);
    }
    setRate(state);
}

// The temporary image pointer lives until the full call ends, so the image outlasts the loop.
void BM_AnchorImageGetPixel(benchmark::State& state) { readAll(state, *patternImage(PixelFormat::RGBA8888)); }

void textureRead(benchmark::State& state, const PixelFormat& format)
{
    TextureRefPtr texture(new Texture);
    texture->create(std::int32_t(SIZE), std::int32_t(SIZE), format, 0);
    // The source image already has the texture's format, and the copy is done before timing
    // starts.
    texture->getPixelBuffer()->copyFrom(*patternImage(format), 0);
    readAll(state, *texture);
}

void BM_TextureGetPixelRGB888(benchmark::State& state) { textureRead(state, PixelFormat::RGB888); }
void BM_TextureGetPixelRGBA8888(benchmark::State& state) { textureRead(state, PixelFormat::RGBA8888); }
void BM_TextureGetPixelConverted(benchmark::State& state) { textureRead(state, PixelFormat::BGRA8888); }

BENCHMARK(BM_AnchorImageGetPixel);
BENCHMARK(BM_TextureGetPixelRGB888);
BENCHMARK(BM_TextureGetPixelRGBA8888);
BENCHMARK(BM_TextureGetPixelConverted);

} // namespace

BENCHMARK_MAIN();
