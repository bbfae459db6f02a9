// The engine's own decoders beside the libraries: the PNGs of the image
// decoding benchmark through the engine's PNG decoder, libpng (the anchor),
// libspng and stb_image; inflate alone beside zlib (the anchor) and
// libdeflate; GIF beside giflib (the anchor).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <libdeflate.h>
#include <spng.h>
#include <stb_image.h>
#include <zlib.h>

#include "bench/pngsamples.h"
#include "bench/ratioreporter.h"
#include "quarn/graphics/image.h"
#include "quarn/modules/import/gifimporter.h"
#include "quarn/modules/import/inflatedecoder.h"
#include "quarn/modules/import/pngimporter.h"
#include "tests/support/giffixtures.h"

namespace {

using namespace quarnbench;

// Edge length of the raw bytes and the GIF below, read from the environment before main runs. The
// PNG samples choose their own size in their header.
const std::uint32_t SIZE = std::getenv("QUARN_BENCH_SMOKE") ? 32 : 1024;

void PngLibpng(benchmark::State& state)
{
    // Fetched ahead of the loop, because the first call generates all four sample files. The
    // argument is used directly as the Kind.
    const std::string& file = png(Kind(state.range(0)));
    for (auto _ : state) {
        // A new vector for every pass makes the allocation of the pixels part of the decode, as it
        // is for the other decoders.
        std::vector<png_byte> pixels;
        if (!decodeWithLibpng(file, pixels))
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(pixels.data());
    }
}

void PngEngine(benchmark::State& state)
{
    const std::string& file = png(Kind(state.range(0)));
    quarn::import::PNGImporter importer;
    for (auto _ : state) {
        // The stream copies the file on every pass. decodeWithLibpng does the same, so the anchor
        // bears that cost too.
        std::istringstream in(file);
        quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
        if (!importer.importStream(in, *image))
            state.SkipWithError("not imported");
        benchmark::DoNotOptimize(image.get());
    }
}

void PngSpng(benchmark::State& state)
{
    const std::string& file = png(Kind(state.range(0)));
    for (auto _ : state) {
        std::vector<unsigned char> pixels;
        // A context serves a single image, so making and freeing one belongs to each decode.
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, file.data(), file.size());
        std::size_t size = 0;
        // Asks for the size of the output as 8-bit RGBA, four bytes per pixel. If this fails the
        // size stays 0 and the decode below reports the error.
        spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
        pixels.resize(size);
        if (spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, 0) != 0)
            state.SkipWithError("not decoded");
        spng_ctx_free(ctx);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void PngStbImage(benchmark::State& state)
{
    const std::string& file = png(Kind(state.range(0)));
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel
        // count and goes unused.
        stbi_uc* pixels =
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()), int(file.size()), &w, &h, &n, 4);
        if (!pixels)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

// ---- inflate alone ----

// Image-like bytes: gradients with noise.
const std::string& rawBytes()
{
    static const std::string bytes = [] {
        std::string out(std::size_t(SIZE) * SIZE * 4, '\0');
        std::uint32_t noise = 1;
        for (std::size_t i = 0; i < out.size(); ++i) {
            noise = noise * 1103515245u + 12345u;
            // A gradient along rows of 4096 bytes, which is 1024 RGBA pixels, plus noise from 0 to
            // 7 out of the top three bits. For i = 4100 the gradient is (4 + 1) / 8 = 0. Larger
            // sums wrap round in the char.
            out[i] = char((i % 4096 + i / 4096) / 8 + (noise >> 29));
        }
        return out;
    }();
    return bytes;
}

const std::string& zlibBytes()
{
    static const std::string bytes = [] {
        // The upper bound for the compressed size, so the buffer is large enough even for data
        // that do not shrink. compress2 then replaces it with the real size, to which the string
        // is cut.
        uLongf size = compressBound(uLong(rawBytes().size()));
        std::string out(size, '\0');
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(rawBytes().data()),
                  uLong(rawBytes().size()), 6);
        out.resize(size);
        return out;
    }();
    return bytes;
}

// The zlib stream as the image data chunk of a PNG, which is how the
// engine's decoder reads it.
const std::string& idatChunk()
{
    static const std::string bytes = [] {
        const std::string& data = zlibBytes();
        std::string out;
        // The length goes out with its highest byte first and counts only the data, without type
        // or checksum: 70000 becomes 00 01 11 70.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(char((data.size() >> shift) & 0xFF));
        const std::string body = "IDAT" + data;
        out += body;
        // The checksum covers the type and the data but not the length, which is why the two are
        // joined in body first.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(char((crc >> shift) & 0xFF));
        return out;
    }();
    return bytes;
}

void InflateZlib(benchmark::State& state)
{
    std::vector<Bytef> out(rawBytes().size());
    for (auto _ : state) {
        // Set again on every pass, because uncompress takes the room available from it and writes
        // back the number of bytes produced.
        uLongf size = uLongf(out.size());
        if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(zlibBytes().data()),
                       uLong(zlibBytes().size())) != Z_OK)
            state.SkipWithError("not inflated");
        benchmark::DoNotOptimize(out.data());
    }
}

void InflateLibdeflate(benchmark::State& state)
{
    std::vector<char> out(rawBytes().size());
    // Allocated once and reused, so its set-up is not timed.
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        // With a null pointer for the actual size, libdeflate accepts only a stream that fills the
        // output exactly, so a short result counts as an error too.
        if (libdeflate_zlib_decompress(decompressor, zlibBytes().data(), zlibBytes().size(), out.data(), out.size(),
                                       nullptr) != LIBDEFLATE_SUCCESS)
            state.SkipWithError("not inflated");
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(decompressor);
}

void InflateEngine(benchmark::State& state)
{
    std::vector<std::uint8_t> out(rawBytes().size());
    quarn::import::InflateDecoder decoder;
    for (auto _ : state) {
        std::istringstream in(idatChunk());
        quarn::import::InflateInputStream stream(in);
        // Moves the stream to the image data chunk before the decoder begins on it; the streams
        // are rebuilt on every pass because decoding uses them up.
        stream.readChunk();
        decoder.begin(stream);
        // Asks for the whole output in one read; getting fewer bytes counts as a failure.
        if (decoder.read(stream, out.size(), out.data()) != out.size())
            state.SkipWithError("not inflated");
        benchmark::DoNotOptimize(out.data());
    }
}

// ---- GIF ----

const std::string& gifFile()
{
    static const std::string bytes = [] {
        // A full table of 256 colours, so whatever value a pixel byte takes has an entry.
        std::vector<GifColorType> colors(256);
        for (int i = 0; i < 256; ++i)
            colors[std::size_t(i)] = GifColorType{GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
        quarn::test::GifImage image;
        image.width = image.height = int(SIZE);
        std::uint32_t noise = 7;
        for (std::uint32_t i = 0; i < SIZE * SIZE; ++i) {
            noise = noise * 1103515245u + 12345u;
            // Column plus row gives diagonal bands eight pixels wide, with noise from 0 to 3 on
            // top. In the far corner (1023 + 1023) / 8 = 255, so the noise can carry the sum past
            // 255 and it wraps to a low index.
            image.pixels.push_back(std::uint8_t((i % SIZE + i / SIZE) / 8 + (noise >> 30)));
        }
        return quarn::test::writeGif(int(SIZE), int(SIZE), colors, {image});
    }();
    return bytes;
}

// Read position in a GIF held in memory, handed to giflib as its user data. It borrows the string,
// which must stay alive while the file is open.
struct GifSource
{
    const std::string* bytes;
    std::size_t position;
};

int gifRead(GifFileType* gif, GifByteType* data, int length)
{
    auto* source = static_cast<GifSource*>(gif->UserData);
    // Near the end this yields fewer bytes than asked for, down to 0, which giflib takes as a
    // failed read. The position never passes the size, so the subtraction cannot wrap.
    const std::size_t take = std::min<std::size_t>(std::size_t(length), source->bytes->size() - source->position);
    std::memcpy(data, source->bytes->data() + source->position, take);
    source->position += take;
    return int(take);
}

void GifGiflib(benchmark::State& state)
{
    for (auto _ : state) {
        // Starts at position 0 again for each pass, since the previous decode has moved through
        // the whole file.
        GifSource source{&gifFile(), 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&source, gifRead, &error);
        // DGifOpen reads just the header; DGifSlurp then decodes all the frames into memory owned
        // by the gif handle, which DGifCloseFile releases.
        if (!gif || DGifSlurp(gif) != GIF_OK)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(gif);
        DGifCloseFile(gif, &error);
    }
}

void GifEngine(benchmark::State& state)
{
    quarn::import::GIFImporter importer;
    for (auto _ : state) {
        std::istringstream in(gifFile());
        quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
        if (!importer.importStream(in, *image))
            state.SkipWithError("not imported");
        benchmark::DoNotOptimize(image.get());
    }
}

} // namespace

// The range includes both ends, so each decoder runs for kinds 0 to 3 under names such as
// PngLibpng/0, which main relies on for its pairs.
BENCHMARK(PngLibpng)->DenseRange(KIND_RGB, KIND_INTERLACED)->Unit(benchmark::kMillisecond);
BENCHMARK(PngEngine)->DenseRange(KIND_RGB, KIND_INTERLACED)->Unit(benchmark::kMillisecond);
BENCHMARK(PngSpng)->DenseRange(KIND_RGB, KIND_INTERLACED)->Unit(benchmark::kMillisecond);
BENCHMARK(PngStbImage)->DenseRange(KIND_RGB, KIND_INTERLACED)->Unit(benchmark::kMillisecond);
BENCHMARK(InflateZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(InflateEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(InflateLibdeflate)->Unit(benchmark::kMillisecond);
BENCHMARK(GifGiflib)->Unit(benchmark::kMillisecond);
BENCHMARK(GifEngine)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    quarnbench::RatioPairs pairs;
    // The kinds as they appear in the benchmark names. A kind added to the enum and the ranges
    // above needs its number here as well, or it gets no ratio.
    for (const char* kind : {"0", "1", "2", "3"}) {
        // The measured benchmark comes first and its anchor second, so libpng's run of a kind
        // serves three decoders.
        pairs.emplace_back(std::string("PngEngine/") + kind, std::string("PngLibpng/") + kind);
        pairs.emplace_back(std::string("PngSpng/") + kind, std::string("PngLibpng/") + kind);
        pairs.emplace_back(std::string("PngStbImage/") + kind, std::string("PngLibpng/") + kind);
    }
    pairs.emplace_back("InflateEngine", "InflateZlib");
    pairs.emplace_back("InflateLibdeflate", "InflateZlib");
    pairs.emplace_back("GifEngine", "GifGiflib");
    return quarnbench::runWithRatios(argc, argv, pairs);
}
