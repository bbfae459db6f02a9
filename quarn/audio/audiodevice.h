#pragma once

#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "quarn/audio/outputchannel.h"
#include "quarn/audio/samplestream.h"
#include "quarn/core/updateable.h"
#include "quarn/math/vector.h"
#include "quarn/threads/mutex.h"

namespace quarn::audio {

// The process-wide sound output. A back end is chosen by its reflected type
// name; the null device, which plays nothing, stands in when none was made.
// The device keeps the channels it made in a list guarded by its mutex.
class AudioDevice : public quarn::core::Updateable
{
public:
    using ChannelList = std::vector<OutputChannelRefPtr>;

    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice() override;

    void update(double time, double deltaTime) final { updateImpl(time, deltaTime); }

    virtual void updateImpl(double time, double deltaTime) = 0;
    // Opens the named back end; null or empty names the default one.
    virtual void open(const char* backEnd) = 0;
    // Frees every channel's back-end resources and the back end; the device
    // can be opened again.
    virtual void close() = 0;
    // Appends the names of the available back ends.
    virtual void getBackEnds(std::vector<std::string>& names);
    virtual OutputChannel* createChannelImpl(SampleStream* stream) = 0;
    // Stops the channel and frees its back-end resources.
    virtual void releaseChannel(OutputChannel* channel) = 0;
    // A decoder that recognised the data, positioned where the input was;
    // null when none did.
    virtual SampleStreamRefPtr createStreamImpl(std::istream& input);
    virtual void shutdownAtExit();

    // The current device; without one, the null device after a warning.
    static AudioDevice& instance();
    static bool hasInstance();
    // The device of the registered type, made and installed unless the
    // current one is of that type already.
    static AudioDevice* createAudioDevice(const char* typeName);
    // The device of the type opened on its default back end; when that
    // fails, the null device after a warning.
    static AudioDevice& openAudioDevice(const char* typeName, const char* backEnd = nullptr);
    // Deletes the previous device after stopping the audio thread.
    static void setInstance(AudioDevice* device);
    static void destroyAudioDevice();

    // A channel of this back end on the stream, kept in the channel list;
    // null for a null stream.
    OutputChannel* createChannel(SampleStream* stream);

    const quarn::math::Vector& getListenerPosition() const { return m_listenerPosition; }
    void setListenerPosition(const quarn::math::Vector& position) { m_listenerPosition = position; }

    // A copy of the channel list, taken under the mutex.
    ChannelList getChannels();
    std::size_t getChannelCount();
    quarn::threads::Mutex& getMutex() { return m_mutex; }
    // Lives exactly as long as the device: whoever keeps a plain pointer to
    // the device keeps this too and learns from it that the device is gone.
    std::weak_ptr<const void> getLifetime() const { return m_lifetime; }

    // Written by the game each frame; the back end reads them on update.
    quarn::math::Vector m_listenerDirection{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_listenerVelocity{0.0f, 0.0f, 0.0f, 1.0f};

protected:
    // Drops the idle channels that nobody but the list holds. Call with the
    // mutex held.
    void pruneIdleChannels();

    ChannelList m_channels;
    quarn::math::Vector m_listenerPosition{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::threads::Mutex m_mutex;

private:
    std::shared_ptr<const void> m_lifetime = std::make_shared<char>(0);
};

} // namespace quarn::audio
