// Decoding and converting one second of 44.1 kHz 16-bit stereo sound, beside
// a plain copy of the same bytes as the anchor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/wavsamplestream.h"

namespace {

using namespace quarn::audio;

// Times turning a WAV file into a sample buffer, and changing a buffer's channel count, sample
// width or rate. One second of a sine wave is made once in frames(); wavFile() puts a header
// before the same bytes for the decoder, while the conversions and the copy take the raw frames.
// Both are built on first use and kept for the whole run.
constexpr int RATE = 44100;

SampleFormat format(int channels, int rate, int bits)
{
    SampleFormat f;
    f.channels = channels;
    f.sampleRate = rate;
    f.bitsPerSample = bits;
    f.isSigned = bits > 8;
    // Adding 4 before the division rounds to the nearest byte: 16 bits in stereo give (32 + 4) / 8
    // = 4, and 8 bits in mono give (8 + 4) / 8 = 1.
    f.bytesPerFrame = (bits * channels + 4) / 8;
    return f;
}

const std::vector<char>& frames()
{
    static const std::vector<char> bytes = [] {
        std::vector<char> out(std::size_t(RATE) * 4);
        for (int i = 0; i < RATE; ++i) {
            // A peak of 12000 stays well inside the 16-bit range, so the cast cannot overflow.
            // Both channels get the same value.
            const auto value = static_cast<std::int16_t>(12000 * std::sin(i * 0.05));
            std::memcpy(&out[std::size_t(i) * 4], &value, 2);
            std::memcpy(&out[std::size_t(i) * 4 + 2], &value, 2);
        }
        return out;
    }();
    return bytes;
}

const std::string& wavFile()
{
    static const std::string file = [] {
        // Writes the low byte first, as RIFF files require: put(s, 16, 4) appends 16, 0, 0, 0.
        auto put = [](std::string& s, std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                s.push_back(char((v >> (8 * i)) & 0xFF));
        };
        // The body starts at "WAVE" because the RIFF size leaves out the tag and the size field
        // themselves: 36 bytes of header plus 176,400 of samples give 176,436.
        std::string body = "WAVEfmt ";
        put(body, 16, 4);
        put(body, 1, 2);
        put(body, 2, 2);
        put(body, RATE, 4);
        put(body, RATE * 4, 4);
        put(body, 4, 2);
        put(body, 16, 2);
        body += "data";
        put(body, std::uint32_t(frames().size()), 4);
        body.append(frames().begin(), frames().end());
        std::string out = "RIFF";
        put(out, std::uint32_t(body.size()), 4);
        return out + body;
    }();
    return file;
}

void CopyAnchor(benchmark::State& state)
{
    std::vector<char> target(frames().size());
    for (auto _ : state) {
        std::memcpy(target.data(), frames().data(), frames().size());
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(CopyAnchor);

void DecodeWav(benchmark::State& state)
{
    quarn::assets::providers::VirtualAssetProviderRefPtr provider(new quarn::assets::providers::VirtualAssetProvider);
    provider->addBuffer("tone.wav", wavFile().data(), std::uint32_t(wavFile().size()));
    quarn::assets::AssetRefPtr asset = provider->findAsset("tone.wav", true);
    quarn::core::RefPtr<WAVSampleStream> stream(new WAVSampleStream);
    stream->openAsset(asset.get());
    for (auto _ : state) {
        SampleBufferRefPtr buffer(new SampleBuffer(stream.get()));
        benchmark::DoNotOptimize(buffer->getData());
    }
}
BENCHMARK(DecodeWav);

void ConvertToMono8Bit(benchmark::State& state)
{
    for (auto _ : state) {
        SampleBufferRefPtr buffer(new SampleBuffer);
        buffer->setData(frames().data(), RATE, format(2, RATE, 16));
        // The conversion changes the buffer's own format, so each pass needs a new buffer filled
        // with 16-bit stereo again. That refill is part of the measured time.
        buffer->setFormat(format(1, RATE, 8));
        benchmark::DoNotOptimize(buffer->getData());
    }
}
BENCHMARK(ConvertToMono8Bit);

void ResampleTo22050(benchmark::State& state)
{
    for (auto _ : state) {
        SampleBufferRefPtr buffer(new SampleBuffer);
        buffer->setData(frames().data(), RATE, format(2, RATE, 16));
        buffer->setFormat(format(2, 22050, 16));
        benchmark::DoNotOptimize(buffer->getData());
    }
}
BENCHMARK(ResampleTo22050);

} // namespace

BENCHMARK_MAIN();
