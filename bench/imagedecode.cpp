// PNG and JPEG decoding: the engine's importers beside the raw libraries
// (libpng, libjpeg-turbo), libspng and stb_image, on generated images in
// memory. The raw libraries are the anchors: the importers' overhead is the
// ratio of their times to those.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <spng.h>
#include <stb_image.h>

#include "quarn/graphics/image.h"
#include "quarn/modules/libjpeg/libjpegimporter.h"
#include "quarn/modules/libpng/libpngimporter.h"
#include "tests/support/jpegfixtures.h"
#include "bench/pngsamples.h"

namespace {

using namespace quarnbench;

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) decodes tiny images.
const std::uint32_t SIZE = std::getenv("QUARN_BENCH_SMOKE") ? 32 : 2048;

std::string makeJpeg()
{
    // Three bytes per pixel: 12,582,912 at size 2048 and 3,072 at size 32.
    std::vector<std::uint8_t> samples(std::size_t(SIZE) * SIZE * 3);
    // A diagonal ramp with the channels 50 apart: at size 2048, column 100 of row 20 gives 120 / 8
    // = 15 and so the samples 15, 65 and 115. Larger sums wrap at 256 through the cast.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint8_t((i / 3 % SIZE + i / 3 / SIZE) / 8 + i % 3 * 50);
    return quarn::test::writeJpeg(samples, SIZE, SIZE, true, true, 90);
}

const std::string& jpeg()
{
    // Encoded once, on the first call; later calls return the same string, so the JPEG benchmarks
    // all decode identical bytes.
    static const std::string file = makeJpeg();
    return file;
}

void PngImporter(benchmark::State& state)
{
    // Fetched ahead of the loop, so that obtaining the file is not part of the measured time.
    const std::string& file = png(Kind(state.range(0)));
    quarn::libpng::LibPNGImporter importer;
    for (auto _ : state) {
        // The stream copies the file's bytes on each pass, and that copy counts towards the
        // importer's time.
        std::istringstream in(file);
        quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
        // SkipWithError marks the run as failed and ends the loop after this pass, but it does not
        // leave the body, so the lines below still run.
        if (!importer.importStream(in, *image))
            state.SkipWithError("not imported");
        benchmark::DoNotOptimize(image.get());
    }
}

void PngRawLibpng(benchmark::State& state)
{
    const std::string& file = png(Kind(state.range(0)));
    for (auto _ : state) {
        // A fresh output each time, as every import makes a new image.
        std::vector<png_byte> pixels;
        if (!decodeWithLibpng(file, pixels))
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(pixels.data());
    }
}

void PngSpng(benchmark::State& state)
{
    const std::string& file = png(Kind(state.range(0)));
    for (auto _ : state) {
        std::vector<unsigned char> pixels;
        // A context decodes a single image, so each pass needs its own.
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, file.data(), file.size());
        std::size_t size = 0;
        // The size is that of the RGBA output, four bytes a pixel whatever the kind of the file,
        // or 16,777,216 bytes for 2048 by 2048. The decoder is given the same format, or buffer
        // and output would not match.
        spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
        pixels.resize(size);
        if (spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
            state.SkipWithError("not decoded");
        spng_ctx_free(ctx);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// Shared by the PNG and JPEG runs, as stb_image recognises the format from the data.
void StbImage(benchmark::State& state, const std::string& file)
{
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        // The final 0 keeps the file's own channel count, so unlike the libspng run nothing is
        // expanded to RGBA. The length is an int, which limits the file to under 2 GiB.
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()), int(file.size()),
                                                &w, &h, &n, 0);
        if (!pixels)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

void PngStbImage(benchmark::State& state)
{
    StbImage(state, png(Kind(state.range(0))));
}

void JpegImporter(benchmark::State& state)
{
    quarn::libjpeg::LibJPEGImporter importer;
    for (auto _ : state) {
        std::istringstream in(jpeg());
        quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
        if (!importer.importStream(in, *image))
            state.SkipWithError("not imported");
        benchmark::DoNotOptimize(image.get());
    }
}

void JpegRawLibjpeg(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<JSAMPLE> pixels;
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        // The error manager must be set before the decompressor is created, because creation can
        // already report errors. The standard one exits the process on a fatal error, which is why
        // no result is checked here.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg().data()), jpeg().size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        // output_width and output_height are valid only after jpeg_start_decompress. The factor 3
        // assumes RGB output, so a row of 2048 pixels takes 6,144 bytes.
        const std::size_t rowBytes = std::size_t(info.output_width) * 3;
        pixels.resize(rowBytes * info.output_height);
        // jpeg_read_scanlines advances output_scanline itself, which moves the row pointer and
        // ends the loop. All rows must be read before jpeg_finish_decompress, which treats missing
        // ones as an error.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + info.output_scanline * rowBytes;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void JpegStbImage(benchmark::State& state)
{
    StbImage(state, jpeg());
}

} // namespace

// DenseRange includes both ends and steps by one, so a new kind is measured only if its value lies
// between these two. All four PNG benchmarks need the same range for their results to line up.
BENCHMARK(PngRawLibpng)->DenseRange(KIND_RGB, KIND_INTERLACED)->Unit(benchmark::kMillisecond);
BENCHMARK(PngImporter)->DenseRange(KIND_RGB, KIND_INTERLACED)->Unit(benchmark::kMillisecond);
BENCHMARK(PngSpng)->DenseRange(KIND_RGB, KIND_INTERLACED)->Unit(benchmark::kMillisecond);
BENCHMARK(PngStbImage)->DenseRange(KIND_RGB, KIND_INTERLACED)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegRawLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegImporter)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegStbImage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
