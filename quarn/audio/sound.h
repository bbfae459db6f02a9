#pragma once

#include <string>

#include "quarn/assets/resource.h"
#include "quarn/audio/outputchannel.h"
#include "quarn/audio/samplestream.h"
#include "quarn/core/controllable.h"

namespace quarn::audio {

class AudioDevice;

// The loadable sound resource: it owns a sample stream, holds the channel the
// device made for it and offers play, stop, loop and volume.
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

    OutputChannel* getChannel() const { return m_channel.get(); }
    AudioDevice* getDevice() const { return m_device; }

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
    AudioDevice* m_device;
    SampleStreamRefPtr m_sourceStream;
    OutputChannelRefPtr m_channel;
    bool m_loop = false;
};

using SoundRefPtr = quarn::core::RefPtr<Sound>;

} // namespace quarn::audio
