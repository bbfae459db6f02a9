/*
 * Runs one OpenAL source through the life of a sound: play() generates and starts it, update()
 * refills it or notices its end, and stop() deletes it. m_source is 0 while no source exists, and
 * the setters then make no OpenAL call. Gain and looping are kept in members and applied by the
 * next play(). The source and its buffer are handled under the device mutex in play(), stop() and
 * update().
 */
#include "quarn/modules/openal/openaloutputchannel.h"

#include <algorithm>

#include "quarn/audio/samplestream.h"
#include "quarn/core/logger.h"
#include "quarn/modules/openal/openalaudiodevice.h"
#include "quarn/modules/openal/openalerror.h"
#include "quarn/threads/lock.h"

namespace quarn::openal {

namespace {

std::int32_t& sourceCount()
{
    static std::int32_t count = 0;
    return count;
}

} // namespace

std::int32_t OpenALOutputChannel::activeSources()
{
    return sourceCount();
}

OpenALOutputChannel::OpenALOutputChannel(quarn::audio::SampleStream* stream, OpenALAudioDevice* device)
    : OutputChannel(stream), m_buffer(std::make_unique<OpenALBuffer>()), m_device(device)
{
}

OpenALOutputChannel::~OpenALOutputChannel()
{
    releaseResources();
    m_buffer->close();
}

void OpenALOutputChannel::setSourceLooping()
{
    if (!m_source)
        return;
    // OpenAL's own looping would repeat just the queued pieces of a stream and never mark them
    // processed. Streams therefore loop through the m_looping argument of the buffer's update
    // instead.
    alSourcei(m_source, AL_LOOPING, m_looping && !m_buffer->isStreaming() ? AL_TRUE : AL_FALSE);
    QUARN_CHECK_AL_ERROR();
}

void OpenALOutputChannel::play()
{
    if (m_playing)
        return;
    quarn::threads::Lock lock(m_device->getMutex());
    if (!m_source) {
        // Clears a stale error, which would otherwise look like a failed alGenSources.
        alGetError();
        alGenSources(1, &m_source);
        const ALenum error = alGetError();
        if (error != AL_NO_ERROR) {
            // m_playing is still false on this path, so a later play() tries again to get a
            // source.
            m_source = 0;
            QUARN_LOG(LOG_WARNING) << "alGenSources: " << describeOpenALError(error) << ". " << sourceCount()
                                   << " active sources so far." << std::endl;
            return;
        }
        ++sourceCount();
        alSourcef(m_source, AL_REFERENCE_DISTANCE, 3.0f);
        alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(m_source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSource3f(m_source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
        // Relative to the listener at position 0, the sound stays centred on the listener until
        // setPosition switches the source to world coordinates.
        alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    alSourcef(m_source, AL_GAIN, m_gain);
    // A buffer left open by prepareBuffer or an earlier play is used as it stands; otherwise the
    // stream is rewound first.
    if (!m_buffer->isOpen()) {
        m_stream->reset();
        setBufferingMode(BUFFERING_AUTOMATIC);
    }
    m_buffer->attachToSource(m_source);
    setSourceLooping();
    if (m_effectSlot)
        m_effectSlot->attachSource(m_source);
    alSourcePlay(m_source);
    QUARN_CHECK_AL_ERROR();
    m_playing = true;
}

void OpenALOutputChannel::stop()
{
    if (m_source) {
        // update() gets here with the mutex already held, so the same thread must be able to lock
        // it again.
        quarn::threads::Lock lock(m_device->getMutex());
        if (m_effectSlot)
            m_effectSlot->detachSource(m_source);
        // The source stops first because OpenAL does not allow the buffer of a playing source to
        // be changed.
        alSourceStop(m_source);
        m_buffer->detachFromSource(m_source);
        alDeleteSources(1, &m_source);
        --sourceCount();
        m_source = 0;
        // A streamed sound starts from the beginning next time.
        if (m_buffer->isStreaming())
            m_buffer->close();
        QUARN_CHECK_AL_ERROR();
    }
    // Reset even without a source, so that play() is not turned away by an old m_playing.
    m_paused = false;
    m_playing = false;
}

void OpenALOutputChannel::pause()
{
    if (!m_source)
        return;
    alSourcePause(m_source);
    m_paused = true;
}

void OpenALOutputChannel::resume()
{
    if (!m_source)
        return;
    alSourcePlay(m_source);
    m_paused = false;
}

void OpenALOutputChannel::setPitch(float pitch)
{
    if (m_source)
        alSourcef(m_source, AL_PITCH, pitch);
}

void OpenALOutputChannel::setLooping(bool looping)
{
    m_looping = looping;
    setSourceLooping();
}

void OpenALOutputChannel::setGain(float gain)
{
    // A gain of 1.5 is stored as 1.0 and -0.2 as 0.0.
    m_gain = std::clamp(gain, 0.0f, 1.0f);
    if (m_source)
        alSourcef(m_source, AL_GAIN, m_gain);
}

void OpenALOutputChannel::setPosition(const quarn::math::Vector& position)
{
    m_position = position;
    if (!m_source)
        return;
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_FALSE);
    const ALfloat where[3] = {position.x, position.y, position.z};
    alSourcefv(m_source, AL_POSITION, where);
    QUARN_CHECK_AL_ERROR();
}

void OpenALOutputChannel::prepareBuffer(bool streaming)
{
    if (!m_buffer->isOpen())
        m_buffer->open(m_stream, streaming);
}

void OpenALOutputChannel::releaseResources()
{
    stop();
    // stop() closes the buffer of a stream only, and only when a source exists; this also frees a
    // fully buffered sound.
    m_buffer->close();
    m_effectSlot = nullptr;
}

void OpenALOutputChannel::update()
{
    if (!m_playing || m_paused || !m_source)
        return;
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED)
        m_buffer->update(m_source, m_stream, m_looping);
    else if (m_buffer->isStreaming())
        finishStreamedSource();
    else
        stop();
}

// A streamed source stops when it has played every queued buffer: at the
// end of the stream, or because the refills came too late. Only the second
// is an underrun; the first ends the channel quietly.
void OpenALOutputChannel::finishStreamedSource()
{
    ALint queued = 0, processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    bool more = processed < queued;
    // With 3 buffers queued and 3 processed nothing is left to play, so a refill is tried. A
    // result of 2 means the stream had more and the source is restarted; 0 means the end.
    if (!more)
        more = m_buffer->update(m_source, m_stream, m_looping) > 0;
    if (more) {
        QUARN_LOG(LOG_WARNING) << "Buffer underrun detected!" << std::endl;
        alSourcePlay(m_source);
        QUARN_CHECK_AL_ERROR();
    } else {
        // Logs errors from the queries under this function's name, before the check inside stop()
        // could pick them up.
        QUARN_CHECK_AL_ERROR();
        stop();
    }
}

} // namespace quarn::openal
