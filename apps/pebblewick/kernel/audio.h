#pragma once

#include "apps/pebblewick/kernel/component.h"

namespace quarn::audio {
class AudioDevice;
}

namespace quarn::pebblewick::kernel {

// The audio device from the audio settings, opened on the configured back
// end; the null device when it cannot be opened. With "audio.parallel" the
// device is updated ten times a second on the "audio" thread, otherwise
// once per frame by the global pacemaker.
class Audio : public Component
{
public:
    // Stops the audio thread, also when the kernel was dropped without
    // stopping its components.
    ~Audio() override;

    bool initImpl(Kernel& kernel) override;
    void shutdownImpl(Kernel& kernel) override;

    bool isParallel() const { return m_parallel; }

private:
    quarn::audio::AudioDevice* openDevice();

    quarn::audio::AudioDevice* m_device = nullptr;
    bool m_parallel = false;
};

// Installs a new null audio device in place of the current one.
quarn::audio::AudioDevice* createNullAudioDevice();

} // namespace quarn::pebblewick::kernel
