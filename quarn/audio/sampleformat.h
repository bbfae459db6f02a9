#pragma once

#include <cstdint>
#include <string>

namespace quarn::audio {

// How PCM frames are laid out. All zero (invalid) until filled.
struct SampleFormat
{
    std::int32_t channels = 0;
    // Frames per second.
    std::int32_t sampleRate = 0;
    std::int32_t bitsPerSample = 0;
    bool isSigned = false;
    // Bytes of one frame, all channels.
    std::int32_t bytesPerFrame = 0;
    // 16-bit samples stored most significant byte first.
    bool msbFirst = false;

    bool isValid() const { return channels != 0 && sampleRate != 0 && bytesPerFrame != 0; }
    // "44100Hz, 16bit, stereo"; more than two channels read "6 channels".
    std::string describe() const;

    bool operator==(const SampleFormat&) const = default;
};

} // namespace quarn::audio
