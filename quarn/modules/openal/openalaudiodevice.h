#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quarn/audio/audiodevice.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::openal {

// The audio device on OpenAL: an OpenAL device and context with the game's
// distance and Doppler settings, the listener, EFX reverb when the driver has
// it, and one source per playing channel.
class OpenALAudioDevice : public quarn::audio::AudioDevice
{
public:
    OpenALAudioDevice();
    ~OpenALAudioDevice() override;

    // Makes a device and installs it as the current one.
    static OpenALAudioDevice* create();

    void updateImpl(double time, double deltaTime) override;
    // Throws when OpenAL cannot open the device or make its context.
    void open(const char* backEnd) override;
    void close() override;
    void getBackEnds(std::vector<std::string>& names) override;
    quarn::audio::OutputChannel* createChannelImpl(quarn::audio::SampleStream* stream) override;
    void releaseChannel(quarn::audio::OutputChannel* channel) override;
    // At process exit OpenAL may be gone already: forget the handles.
    void shutdownAtExit() override;

    bool isOpen() const { return m_open; }

private:
    struct Handles;

    std::vector<quarn::core::RefPtr<quarn::core::RefCounted>> m_heldObjects;
    std::unique_ptr<Handles> m_handles;
    bool m_open = false;
};

} // namespace quarn::openal
