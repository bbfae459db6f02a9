#pragma once

#include <cstdint>
#include <ios>

#include "quarn/audio/samplestream.h"

namespace quarn::audio {

// RIFF WAVE files with integer PCM: 1 to 8 channels of 8 or 16 bits at 1 to
// 192000 Hz.
class WAVSampleStream : public SampleStream
{
public:
    static constexpr std::int32_t MAX_CHANNELS = 8;
    static constexpr std::int32_t MAX_SAMPLE_RATE = 192000;

    WAVSampleStream() = default;

    // Throws ContentException for PCM it does not support.
    bool readFormat(std::streambuf* source, SampleFormat& format) override;
    void reset() override;
    // Whole frames only.
    std::int32_t readImpl(std::streambuf* source, std::int32_t count, void* destination) override;
    void close() override;
    double length() override;

    std::uint64_t getDataSize() const { return m_dataSize; }

protected:
    ~WAVSampleStream() override = default;

private:
    // The bytes of the "data" chunk that make whole frames.
    std::uint64_t wholeFrameBytes() const;

    std::streamoff m_dataStart = 0;
    std::uint64_t m_dataSize = 0;
    std::uint64_t m_remaining = 0;
};

} // namespace quarn::audio
