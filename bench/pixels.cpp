// Pixel conversion and nearest-neighbour scaling of a 2048 x 2048 image,
// beside pixman doing the same work in the same run: RGB888 to RGBA8888
// (pixman: packed 24-bit to 32-bit with alpha), and 2048² to 1536² with the
// nearest filter. Rates are in million pixels per second of output.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "quarn/graphics/filters/scaleimagefilter.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformatconverter.h"

namespace {

using namespace quarn::graphics;

constexpr int SIZE = 2048;
// Three quarters of SIZE, so the nearest filter steps 4/3 source pixels at a time and leaves out
// every fourth row and column.
constexpr int SCALED = 1536;

// Repeatable noise: each call starts from the same state, so the engine and pixman get identical
// source bytes.
std::vector<std::uint8_t> pattern(std::size_t bytes)
{
    std::vector<std::uint8_t> data(bytes);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : data) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator, which wraps at 32 bits,
        // repeat after very short periods.
        byte = std::uint8_t(state >> 24);
    }
    return data;
}

void setRate(benchmark::State& state, double pixels)
{
    // The value is for one iteration; the flag multiplies it by the iteration count and divides by
    // the time. At 2048 x 2048, 4.19 million pixels in 10 ms show as about 419.
    state.counters["MPix/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_QuarnConvertRGBToRGBA(benchmark::State& state)
{
    const std::vector<std::uint8_t> source = pattern(std::size_t(SIZE) * SIZE * 3);
    std::vector<std::uint8_t> target(std::size_t(SIZE) * SIZE * 4);
    // Looked up once, so that the search for a converter is not part of the timing.
    PixelFormatConverterRefPtr converter =
        PixelFormatConverter::findBestConverter(PixelFormat::RGB888, PixelFormat::RGBA8888);
    for (auto _ : state) {
        converter->convert(source.data(), std::uint32_t(source.size()), target.data(), nullptr);
        benchmark::DoNotOptimize(target.data());
    }
    setRate(state, double(SIZE) * SIZE);
}

void BM_PixmanConvertRGBToRGBA(benchmark::State& state)
{
    std::vector<std::uint8_t> source = pattern(std::size_t(SIZE) * SIZE * 3);
    std::vector<std::uint32_t> target(std::size_t(SIZE) * SIZE);
    // pixman needs a row stride that is a multiple of four bytes. 2048 * 3 = 6144 is one, but
    // another SIZE might need padded rows.
    pixman_image_t* in = pixman_image_create_bits(PIXMAN_r8g8b8, SIZE, SIZE,
                                                  reinterpret_cast<std::uint32_t*>(source.data()), SIZE * 3);
    pixman_image_t* out = pixman_image_create_bits(PIXMAN_a8b8g8r8, SIZE, SIZE, target.data(), SIZE * 4);
    for (auto _ : state) {
        // The SRC operator overwrites the target without blending, and as the source format has no
        // alpha the result is opaque.
        pixman_image_composite32(PIXMAN_OP_SRC, in, nullptr, out, 0, 0, 0, 0, 0, 0, SIZE, SIZE);
        benchmark::DoNotOptimize(target.data());
    }
    // The images only borrow the pixel vectors, so this frees the descriptions and leaves the
    // pixels to the vectors.
    pixman_image_unref(in);
    pixman_image_unref(out);
    setRate(state, double(SIZE) * SIZE);
}

void BM_QuarnScaleNearest(benchmark::State& state)
{
    const std::vector<std::uint8_t> source = pattern(std::size_t(SIZE) * SIZE * 4);
    ImageRefPtr image(new Image(source.data(), SIZE, SIZE, PixelFormat::RGBA8888));
    filters::ScaleImageFilter filter(SCALED, SCALED);
    // Reused by every pass as the filter's output.
    ImageRefPtr target(new Image);
    for (auto _ : state) {
        filter.filterInto(*image, *target);
        benchmark::DoNotOptimize(target->getData());
    }
    setRate(state, double(SCALED) * SCALED);
}

void BM_PixmanScaleNearest(benchmark::State& state)
{
    std::vector<std::uint8_t> source = pattern(std::size_t(SIZE) * SIZE * 4);
    std::vector<std::uint32_t> target(std::size_t(SCALED) * SCALED);
    pixman_image_t* in = pixman_image_create_bits(PIXMAN_a8b8g8r8, SIZE, SIZE,
                                                  reinterpret_cast<std::uint32_t*>(source.data()), SIZE * 4);
    pixman_image_t* out = pixman_image_create_bits(PIXMAN_a8b8g8r8, SCALED, SCALED, target.data(), SCALED * 4);
    pixman_transform_t transform;
    // The transform leads from target to source coordinates, so shrinking needs a factor above
    // one: 2048 / 1536 = 1.333, held in 16.16 fixed point as 87381 / 65536.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(SIZE) / SCALED),
                                pixman_double_to_fixed(double(SIZE) / SCALED));
    pixman_image_set_transform(in, &transform);
    pixman_image_set_filter(in, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, in, nullptr, out, 0, 0, 0, 0, 0, 0, SCALED, SCALED);
        benchmark::DoNotOptimize(target.data());
    }
    pixman_image_unref(in);
    pixman_image_unref(out);
    // Counts output pixels, as the engine's scaling benchmark does, so the two rates compare
    // directly.
    setRate(state, double(SCALED) * SCALED);
}

BENCHMARK(BM_QuarnConvertRGBToRGBA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanConvertRGBToRGBA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarnScaleNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanScaleNearest)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
