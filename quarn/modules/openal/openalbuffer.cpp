/*
 * Moves samples from a SampleStream into OpenAL buffers, and the buffers between the source's
 * queue and a free list. The calls build on each other: open, attachToSource, update during
 * playback, detachFromSource, close. m_buffers keeps the generated names for deletion, while the
 * first m_freeCount entries of m_free are the ones waiting for samples. m_format doubles as the
 * open flag, 0 meaning closed.
 */
#include "quarn/modules/openal/openalbuffer.h"

#include <algorithm>

#include "quarn/audio/audiodevice.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/samplestream.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/modules/openal/openalerror.h"

namespace quarn::openal {

namespace {

std::int32_t& allocated()
{
    static std::int32_t count = 0;
    return count;
}

} // namespace

std::int32_t OpenALBuffer::allocatedBuffers()
{
    return allocated();
}

ALenum openALFormat(const quarn::audio::SampleStream& stream)
{
    const quarn::audio::SampleFormat& format = stream.format();
    if (format.channels == 1 && format.bitsPerSample == 8)
        return AL_FORMAT_MONO8;
    if (format.channels == 1 && format.bitsPerSample == 16)
        return AL_FORMAT_MONO16;
    if (format.channels == 2 && format.bitsPerSample == 8)
        return AL_FORMAT_STEREO8;
    if (format.channels == 2 && format.bitsPerSample == 16)
        return AL_FORMAT_STEREO16;
    QUARN_THROW(quarn::core::Exception, "Unsupported sample format: " + format.describe());
}

// alGenBuffers gives all the names asked for or none, so each refusal is retried with one fewer:
// with 5 left and 16 wanted, the twelfth call succeeds and 5 is returned. The first alGetError
// discards an older error that would read as a refusal.
std::int32_t generateBuffers(std::int32_t count, ALuint* buffers)
{
    const std::int32_t before = allocated();
    std::int32_t generated = count;
    alGetError();
    while (generated > 0) {
        alGenBuffers(generated, buffers);
        if (alGetError() == AL_NO_ERROR)
            break;
        // Out of names (or any other refusal): try with fewer.
        --generated;
    }
    if (generated < count)
        QUARN_LOG(LOG_WARNING) << "Couldn't generate " << count << " OpenAL buffers, just " << generated
                               << " (" << before << " allocated)" << std::endl;
    allocated() += generated;
    if (generated > 10)
        QUARN_LOG(LOG_DEBUG) << allocated() << " OpenAL buffers allocated" << std::endl;
    return generated;
}

// A looped stream of 40000 bytes gives 16384, 16384 and 7232; the short third read triggers the
// rewind, and the next call starts from the beginning. A stream ending exactly on a chunk rewinds
// on a read of 0, which leaves the buffer as it was.
std::int32_t streamToBuffer(quarn::audio::SampleStream* stream, ALuint buffer, ALenum format, bool loop)
{
    char chunk[OpenALBuffer::CHUNK_BYTES];
    const std::int32_t bytes = stream->isOpen() ? stream->read(OpenALBuffer::CHUNK_BYTES, chunk) : 0;
    if (bytes > 0) {
        alBufferData(buffer, format, chunk, bytes, stream->format().sampleRate);
        QUARN_CHECK_AL_ERROR();
    }
    if (loop && bytes < OpenALBuffer::CHUNK_BYTES) {
        QUARN_LOG(LOG_DEBUG) << "Looping stream" << std::endl;
        stream->reset();
    }
    return bytes;
}

void OpenALBuffer::open(quarn::audio::SampleStream* stream, bool streaming)
{
    if (isOpen())
        return;
    // Worked out before any member changes, so an unsupported format throws and leaves the object
    // closed.
    const ALenum format = openALFormat(*stream);
    m_streaming = streaming;
    m_freeCount = 0;
    m_format = format;
    if (streaming) {
        m_count = generateBuffers(STREAM_BUFFERS, m_buffers);
        m_queuedAtStart = 0;
        for (std::int32_t i = 0; i < m_count; ++i) {
            // Without looping, reads past the end keep giving 0, so the filled buffers form an
            // unbroken front part of m_buffers, as attachToSource needs. 40000 bytes fill three,
            // and the other thirteen go to m_free.
            if (streamToBuffer(stream, m_buffers[i], m_format, false) > 0)
                ++m_queuedAtStart;
            else
                m_free[m_freeCount++] = m_buffers[i];
        }
    } else {
        m_count = generateBuffers(1, m_buffers);
        if (m_count == 1) {
            const std::string name = stream->assetName();
            QUARN_LOG(LOG_DEBUG) << "Buffering samples from '" << (name.empty() ? "<unknown source>" : name)
                                 << "'" << std::endl;
            quarn::audio::SampleBufferRefPtr whole(new quarn::audio::SampleBuffer(stream));
            alBufferData(m_buffers[0], m_format, whole->getData(), ALsizei(whole->getSizeInBytes()),
                         stream->format().sampleRate);
        }
    }
    QUARN_CHECK_AL_ERROR();
}

// OpenAL refuses to delete a buffer still on a source, so detachFromSource comes first.
void OpenALBuffer::close()
{
    if (!isOpen() || !quarn::audio::AudioDevice::hasInstance())
        return;
    alDeleteBuffers(m_count, m_buffers);
    allocated() -= m_count;
    std::fill(std::begin(m_buffers), std::end(m_buffers), 0u);
    std::fill(std::begin(m_free), std::end(m_free), 0u);
    m_count = 0;
    m_freeCount = 0;
    m_queuedAtStart = 0;
    m_format = 0;
    m_streaming = false;
    QUARN_CHECK_AL_ERROR();
}

void OpenALBuffer::attachToSource(ALuint source)
{
    // Buffers a short stream left empty wait in the free list: OpenAL
    // refuses to queue a buffer without samples among ones with samples.
    if (m_streaming)
        alSourceQueueBuffers(source, m_queuedAtStart, m_buffers);
    else
        alSourcei(source, AL_BUFFER, ALint(m_buffers[0]));
    QUARN_CHECK_AL_ERROR();
}

// OpenAL unqueues finished buffers only, so a streaming source must be stopped before this. The
// names dropped here are not put on m_free; m_buffers still has them for close.
void OpenALBuffer::detachFromSource(ALuint source)
{
    if (m_streaming) {
        ALint queued = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        for (ALint i = 0; i < queued; ++i) {
            ALuint dropped = 0;
            alSourceUnqueueBuffers(source, 1, &dropped);
        }
    } else {
        alSourcei(source, AL_BUFFER, 0);
    }
    QUARN_CHECK_AL_ERROR();
}

int OpenALBuffer::update(ALuint source, quarn::audio::SampleStream* stream, bool loop)
{
    if (!isOpen())
        return 0;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    // Caps the count at the room left in m_free, which the next call writes into.
    processed = std::min<ALint>(processed, STREAM_BUFFERS - m_freeCount);
    if (processed > 0) {
        alSourceUnqueueBuffers(source, processed, m_free + m_freeCount);
        m_freeCount += processed;
    }
    if (m_freeCount == 0)
        return 0;
    if (!m_streaming) {
        alSourceQueueBuffers(source, m_freeCount, m_free);
        m_freeCount = 0;
        QUARN_CHECK_AL_ERROR();
        return 0;
    }
    int filled = 0;
    // Reads at most two chunks, 32768 bytes, per update; further free buffers wait for later
    // calls.
    const int wanted = std::min(m_freeCount, REFILLS_PER_UPDATE);
    while (filled < wanted && streamToBuffer(stream, m_free[filled], m_format, loop) > 0)
        ++filled;
    if (filled == 0)
        return 0;
    alGetError();
    alSourceQueueBuffers(source, filled, m_free);
    const ALenum error = alGetError();
    if (error == AL_INVALID_OPERATION) {
        QUARN_LOG(LOG_WARNING) << "alSourceQueueBuffers failed while streaming, possible buffer underrun!"
                               << std::endl;
        return 0;
    }
    checkOpenALError(error, __FILE__, __LINE__, QUARN_FUNCTION);
    // Names leave the list after they are queued: with 5 free and 2 filled, entries 2 to 4 move to
    // the front and 3 remain. The early return above leaves the list untouched.
    std::copy(m_free + filled, m_free + m_freeCount, m_free);
    m_freeCount -= filled;
    return filled;
}

} // namespace quarn::openal
