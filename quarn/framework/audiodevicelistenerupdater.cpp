#include "quarn/framework/audiodevicelistenerupdater.h"

#include "quarn/audio/audiodevice.h"
#include "quarn/threads/lock.h"

namespace quarn::framework {

void AudioDeviceListenerUpdater::update(double, double)
{
    if (!m_node)
        return;
    quarn::math::Vector position = m_node->matrixAbsolute().translationVector();
    position.w = 1.0f;
    quarn::audio::AudioDevice& device = quarn::audio::AudioDevice::instance();
    // The audio thread reads the listener while it mixes; a half-written
    // vector would place the listener nowhere it ever was.
    quarn::threads::Lock lock(device.getMutex());
    device.setListenerPosition(position);
}

} // namespace quarn::framework
