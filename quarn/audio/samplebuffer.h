#pragma once

#include <cstdint>
#include <vector>

#include "quarn/audio/samplestream.h"
#include "quarn/core/memory/buffert.h"

namespace quarn::audio {

// A whole stream decoded in memory: one element per frame. It serves as a
// stream itself and converts its frames to another PCM format.
class SampleBuffer : public SampleStream, public quarn::core::BufferT<unsigned char>
{
public:
    SampleBuffer() = default;
    // The byte buffer has a release of its own; counting uses the stream's.
    using SampleStream::release;
    // Decodes the whole source.
    explicit SampleBuffer(SampleStream* source);

    // Reads the source from its start to its end and keeps the frames; a
    // source without frames leaves the buffer as it was.
    void fillFrom(SampleStream* source);
    void setData(const void* frames, std::int32_t frameCount, const SampleFormat& format);

    bool isOpen() const override { return getSizeInBytes() > 0; }
    bool readFormat(std::streambuf*, SampleFormat&) override { return false; }
    void reset() override { m_position = 0; }
    void dump(std::ostream& out) const override;
    std::int32_t readImpl(std::streambuf* source, std::int32_t count, void* destination) override;
    void close() override { m_position = 0; }
    double length() override;
    // Converts the frames: 8 and 16 bits, signed or unsigned, either byte
    // order, any rate, one or two channels.
    void setFormat(const SampleFormat& format) override;

    std::int32_t frameCount() const { return static_cast<std::int32_t>(getCount()); }

    // One channel of n values resampled to m values.
    static std::vector<std::int32_t> resample(const std::vector<std::int32_t>& values, std::size_t m);

protected:
    ~SampleBuffer() override = default;

private:
    std::vector<std::int32_t> decodeSamples() const;
    void encodeSamples(const std::vector<std::int32_t>& values, const SampleFormat& format);

    std::int32_t m_position = 0;
};

using SampleBufferRefPtr = quarn::core::RefPtr<SampleBuffer>;

} // namespace quarn::audio
