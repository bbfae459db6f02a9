/*
 * Opens the configured audio device and hands its updates to one of two drivers, the audio thread
 * or the global pacemaker. m_parallel remembers which, so that shutdown stops the same one before
 * the device is closed.
 */
#include "apps/pebblewick/kernel/audio.h"

#include <exception>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/audio/audioupdatethread.h"
#include "quarn/core/logger.h"
#include "quarn/core/pacemaker.h"
#include "quarn/core/stats/profiler.h"

namespace quarn::pebblewick::kernel {

quarn::audio::AudioDevice* createNullAudioDevice()
{
    return settings::AudioSettings::createNullAudioDevice();
}

Audio::~Audio()
{
    // shutdownImpl resets m_parallel, so after a regular shutdown the thread is not stopped a
    // second time.
    if (m_parallel)
        quarn::audio::AudioUpdateThread::stop();
}

quarn::audio::AudioDevice* Audio::openDevice()
{
    try {
        quarn::audio::AudioDevice* device = Settings::instance().getAudioSettings().createAudioDevice();
        const std::string wanted = Settings::registryMutable().getValue("audio.backend");
        std::vector<std::string> backEnds;
        device->getBackEnds(backEnds);
        // Stays null when the wanted name is not among the device's back ends. Otherwise it points
        // into backEnds, which therefore has to live until open() has returned.
        const char* backEnd = nullptr;
        for (const std::string& name : backEnds)
            if (name == wanted)
                backEnd = name.c_str();
        device->open(backEnd);
        return device;
    } catch (const std::exception&) {
        QUARN_LOG(LOG_ERROR) << "Error creating audio device, using Null audio!" << std::endl;
        // The device that failed is destroyed before the null device takes its place.
        quarn::audio::AudioDevice::destroyAudioDevice();
        return createNullAudioDevice();
    }
}

bool Audio::initImpl(Kernel&)
{
    m_device = openDevice();
    m_parallel = Settings::registryMutable().getBoolValue("audio.parallel");
    if (m_parallel) {
        quarn::core::Profiler::instance().setEnabled(false);
        quarn::audio::AudioUpdateThread::start();
    } else {
        quarn::logic::Pacemaker::instance().addUpdateable(m_device);
    }
    return true;
}

void Audio::shutdownImpl(Kernel&)
{
    // Updates end first, so that neither driver reaches a device that is closed or destroyed.
    if (m_parallel) {
        quarn::audio::AudioUpdateThread::stop();
        m_parallel = false;
    } else {
        quarn::logic::Pacemaker::instance().removeUpdateable(m_device);
    }
    if (quarn::audio::AudioDevice::hasInstance()) {
        quarn::audio::AudioDevice::instance().close();
        quarn::audio::AudioDevice::destroyAudioDevice();
    }
    m_device = nullptr;
}

} // namespace quarn::pebblewick::kernel
