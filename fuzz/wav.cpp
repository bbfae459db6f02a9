#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/wavsamplestream.h"
#include "quarn/core/debug/stacktrace.h"

namespace {

// Malformed input answers with exceptions by the thousand; their stack traces
// would only slow the search.
const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

// Frames a conversion may make; rates from 1 Hz up would otherwise ask for
// gigabytes from a few bytes of input.
constexpr double MAX_CONVERTED_FRAMES = 1 << 20;

} // namespace

// Reads the data as a WAV asset the way a sound does: format, every sample
// through a sample buffer, then a conversion to the mixer's usual format.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::assets::providers::VirtualAssetProviderRefPtr provider(new quarn::assets::providers::VirtualAssetProvider);
    provider->addBuffer("fuzz.wav", data, static_cast<std::uint32_t>(size));
    quarn::assets::AssetRefPtr asset = provider->findAsset("fuzz.wav", true);
    quarn::core::RefPtr<quarn::audio::WAVSampleStream> stream(new quarn::audio::WAVSampleStream);
    try {
        stream->openAsset(asset.get());
        stream->length();
        if (!stream->format().isValid())
            return 0;
        quarn::audio::SampleBufferRefPtr buffer(new quarn::audio::SampleBuffer(stream.get()));
        quarn::audio::SampleFormat target;
        target.channels = stream->format().channels == 1 ? 2 : 1;
        target.sampleRate = 22050;
        target.bitsPerSample = stream->format().bitsPerSample == 8 ? 16 : 8;
        target.isSigned = target.bitsPerSample == 16;
        target.bytesPerFrame = (target.bitsPerSample * target.channels + 4) / 8;
        const double frames = double(buffer->frameCount()) * target.sampleRate / stream->format().sampleRate;
        if (frames <= MAX_CONVERTED_FRAMES)
            buffer->setFormat(target);
    } catch (const std::exception&) {
    }
    return 0;
}
