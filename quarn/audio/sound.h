#pragma once

#include <memory>
#include <string>

#include "quarn/assets/resource.h"
#include "quarn/audio/outputchannel.h"
#include "quarn/audio/samplestream.h"
#include "quarn/core/controllable.h"

namespace quarn::audio {

class AudioDevice;

// The loadable sound resource: it owns a sample stream, holds the channel the
// device made for it and offers play, stop, loop and volume. A sound outlives
// a replaced device silently: it drops the device and its channel and every
// control does nothing from then on.
class Sound : public quarn::core::Controllable, public quarn::assets::Resource
{
public:
    // For the current audio device (the null one when none was made).
    Sound();
    explicit Sound(AudioDevice* device);
    // Shares the device, stream and channel, and clones the controllers.
    Sound(const Sound& other);
    Sound& operator=(const Sound&) = delete;

    void setSourceStream(SampleStream* stream);
    SampleStream* getSourceStream() const { return m_sourceStream.get(); }
    void setLoop(bool loop);
    bool getLoop() const { return m_loop; }
    // Goes to the channel; without a channel the value is dropped.
    void setVolume(float volume);
    float getVolume() const;
    bool isPlaying() const;
    void play();
    void stop();
    // Seconds; 0.0 without stream, -1.0 when the stream cannot tell.
    double duration() const;
    // A copy with a channel of its own; this sound's channel is released.
    virtual Sound* clone() const;

    // Null once the device has gone.
    OutputChannel* getChannel() const { return isDeviceAlive() ? m_channel.get() : nullptr; }
    AudioDevice* getDevice() const { return isDeviceAlive() ? m_device : nullptr; }

    // Opens the asset and makes a sound of it for the current device.
    static Sound* loadFromFile(const std::string& fileName, bool buffered);
    // A sound on the first decoder that recognises the asset; with the
    // buffered flag the whole stream is decoded into memory.
    static Sound* loadFromAsset(quarn::assets::Asset* asset, bool buffered, AudioDevice* device);

    quarn::core::RefCounted* data() override { return this; }
    std::uint32_t size() const override { return 0; }

protected:
    // Sounds end through their reference count.
    ~Sound() override;

private:
    bool isDeviceAlive() const { return m_device && !m_deviceLifetime.expired(); }
    // The device while it lives. Once it has gone, the sound forgets it and
    // the channel it made, whose back end went with it.
    AudioDevice* liveDevice();
    OutputChannel* liveChannel();

    AudioDevice* m_device;
    std::weak_ptr<const void> m_deviceLifetime;
    SampleStreamRefPtr m_sourceStream;
    OutputChannelRefPtr m_channel;
    bool m_loop = false;
};

using SoundRefPtr = quarn::core::RefPtr<Sound>;

} // namespace quarn::audio
