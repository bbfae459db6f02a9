#pragma once

#include <cstdint>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"

namespace quarn::audio {

class SampleStream;

// One playing instance of one sample stream on the audio device.
class OutputChannel : public quarn::core::RefCounted
{
public:
    // Buffering modes of setBufferingMode.
    static constexpr int BUFFERING_AUTOMATIC = 0;
    static constexpr int BUFFERING_STREAMED = 1;
    static constexpr int BUFFERING_FULL = 2;
    // Automatic buffering streams sounds longer than this, in seconds.
    static constexpr double STREAMING_THRESHOLD = 10.0;

    // The stream is not owned: its owner keeps it alive.
    explicit OutputChannel(SampleStream* stream);
    OutputChannel(const OutputChannel&) = delete;
    OutputChannel& operator=(const OutputChannel&) = delete;

    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void setPitch(float pitch) = 0;
    virtual void setLooping(bool looping) { m_looping = looping; }
    virtual void setGain(float gain) { m_gain = gain; }
    virtual void setUserValue(std::int32_t value) { m_userValue = value; }
    virtual void setPosition(const quarn::math::Vector& position) { m_position = position; }
    // Whether a node carrying the sound should push its position here.
    virtual bool isAudible() const { return false; }
    // Makes the back end's sample buffers ready: streamed in chunks, or
    // holding the whole stream.
    virtual void prepareBuffer(bool streaming) = 0;

    // 0 automatic, 1 streamed, 2 fully buffered; other values do nothing.
    void setBufferingMode(int mode);

    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    bool isLooping() const { return m_looping; }
    float getGain() const { return m_gain; }
    std::int32_t getUserValue() const { return m_userValue; }
    const quarn::math::Vector& getPosition() const { return m_position; }
    SampleStream* getStream() const { return m_stream; }

protected:
    quarn::math::Vector m_position{0.0f, 0.0f, 0.0f, 1.0f};
    SampleStream* m_stream;
    float m_gain = 1.0f;
    std::int32_t m_userValue = 0;
    bool m_playing = false;
    bool m_paused = false;
    bool m_looping = false;
};

using OutputChannelRefPtr = quarn::core::RefPtr<OutputChannel>;

// The channel of the null device: it keeps the flags and plays nothing.
class NullOutputChannel : public OutputChannel
{
public:
    using OutputChannel::OutputChannel;

    // A paused channel still counts as playing, as OpenAL's does: whoever
    // checks for an ended sound must not take a paused one for it.
    void play() override
    {
        m_playing = true;
        m_paused = false;
    }
    void stop() override
    {
        m_playing = false;
        m_paused = false;
    }
    void pause() override { m_paused = true; }
    void resume() override { m_paused = false; }
    void setPitch(float) override {}
    void prepareBuffer(bool) override {}
};

} // namespace quarn::audio
