/*
 * Turns a PCM layout into readable text for stream dumps and conversion errors, leaving out
 * signedness and byte order.
 */
#include "quarn/audio/sampleformat.h"

namespace quarn::audio {

std::string SampleFormat::describe() const
{
    std::string text = std::to_string(sampleRate) + "Hz, " + std::to_string(bitsPerSample) + "bit, ";
    if (channels == 1)
        return text + "mono";
    if (channels == 2)
        return text + "stereo";
    return text + std::to_string(channels) + " channels";
}

} // namespace quarn::audio
