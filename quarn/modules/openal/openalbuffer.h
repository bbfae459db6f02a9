#pragma once

#include <AL/al.h>

#include <cstdint>

namespace quarn::audio {
class SampleStream;
}

namespace quarn::openal {

// The OpenAL buffers of one output channel: one buffer holding the whole
// stream, or sixteen chunks of at most 16 KiB queued on the source and
// refilled as OpenAL finishes them.
class OpenALBuffer
{
public:
    static constexpr int STREAM_BUFFERS = 16;
    static constexpr int CHUNK_BYTES = 16384;
    static constexpr int REFILLS_PER_UPDATE = 2;

    OpenALBuffer() = default;
    OpenALBuffer(const OpenALBuffer&) = delete;
    OpenALBuffer& operator=(const OpenALBuffer&) = delete;

    // Generates and fills the buffers; throws for formats OpenAL cannot play.
    void open(quarn::audio::SampleStream* stream, bool streaming);
    // Deletes the buffers; nothing when no audio device exists any more.
    void close();
    void attachToSource(ALuint source);
    void detachFromSource(ALuint source);
    // Takes finished buffers off the source and refills them from the stream.
    // Returns the number of buffers queued again.
    int update(ALuint source, quarn::audio::SampleStream* stream, bool loop);

    bool isOpen() const { return m_format != 0; }
    bool isStreaming() const { return m_streaming; }
    int getCount() const { return m_count; }
    int getFreeCount() const { return m_freeCount; }
    ALenum getFormat() const { return m_format; }

    // Buffers generated and not yet deleted, in the whole process.
    static std::int32_t allocatedBuffers();

private:
    ALuint m_buffers[STREAM_BUFFERS] = {};
    ALuint m_free[STREAM_BUFFERS] = {};
    std::int32_t m_count = 0;
    std::int32_t m_freeCount = 0;
    // The first buffers that the opening fill gave samples.
    std::int32_t m_queuedAtStart = 0;
    ALenum m_format = 0;
    bool m_streaming = false;
};

// The OpenAL format of the stream's samples; throws when there is none.
ALenum openALFormat(const quarn::audio::SampleStream& stream);
// Generates up to count buffers, settling for fewer when OpenAL runs out.
std::int32_t generateBuffers(std::int32_t count, ALuint* buffers);
// Fills the buffer with the stream's next chunk; a looping stream that ends
// rewinds. Returns the bytes read.
std::int32_t streamToBuffer(quarn::audio::SampleStream* stream, ALuint buffer, ALenum format, bool loop);

} // namespace quarn::openal
