/*
 * Owns the OpenAL device and context and drives the listener and the channels on them. The other
 * methods go by m_open: open sets it as its last step, close and shutdownAtExit drop it, and
 * releaseChannel does nothing without it. createChannelImpl and updateImpl open the default back
 * end on demand, so an explicit open is needed just to choose another one. updateImpl sends the
 * listener's state to OpenAL first and then lets the channels update themselves.
 */
#include "quarn/modules/openal/openalaudiodevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstring>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/stats/cpuclock.h"
#include "quarn/modules/openal/openalefx.h"
#include "quarn/modules/openal/openalerror.h"
#include "quarn/modules/openal/openaloutputchannel.h"
#include "quarn/threads/lock.h"

namespace quarn::openal {

struct OpenALAudioDevice::Handles
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

namespace {

constexpr double SLOW_UPDATE_MS = 2.0;

std::string openDeviceError()
{
    const ALenum code = alGetError();
    if (const ALchar* text = alGetString(code))
        return text;
    if (alGetError() == AL_INVALID_VALUE)
        return "invalid error code";
    return getOpenALErrorText(code);
}

// alcGetError clears the code it returns, so it is read once and kept. The second call therefore
// reports on alcGetString alone.
std::string contextError(ALCdevice* device)
{
    const ALCenum code = alcGetError(device);
    if (const ALCchar* text = alcGetString(device, code))
        return text;
    if (alcGetError(device) == AL_INVALID_VALUE)
        return "invalid error code";
    return getOpenALErrorText(code);
}

} // namespace

OpenALAudioDevice::OpenALAudioDevice() : m_handles(std::make_unique<Handles>()) {}

OpenALAudioDevice::~OpenALAudioDevice()
{
    close();
    // The channels go while the device they lock is still whole.
    quarn::threads::Lock lock(m_mutex);
    m_channels.clear();
}

OpenALAudioDevice* OpenALAudioDevice::create()
{
    OpenALAudioDevice* device = new OpenALAudioDevice;
    setInstance(device);
    return device;
}

void OpenALAudioDevice::open(const char* backEnd)
{
    if (m_open)
        close();
    // A device whose context could not be made last time.
    if (m_handles->device) {
        alcCloseDevice(m_handles->device);
        m_handles->device = nullptr;
    }
    if (backEnd && *backEnd) {
        QUARN_LOG(LOG_INFO) << "Using back end '" << backEnd << "'" << std::endl;
        m_handles->device = alcOpenDevice(backEnd);
    } else {
        m_handles->device = alcOpenDevice(nullptr);
    }
    if (!m_handles->device)
        QUARN_THROW(quarn::core::Exception, "alcOpenDevice failed: " + openDeviceError());
    m_handles->context = alcCreateContext(m_handles->device, nullptr);
    if (!m_handles->context)
        QUARN_THROW(quarn::core::Exception, contextError(m_handles->device));
    // The settings below act on the current context, so this comes first. Speed of sound times
    // Doppler velocity is 340 × 100 = 34000, the product OpenALEffect::hfLimitAllowed compares
    // with 1000; with these values the high-frequency decay limit stays off.
    alcMakeContextCurrent(m_handles->context);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerVelocity(100.0f);
    alSpeedOfSound(340.0f);
    alDopplerFactor(4.0f);
    QUARN_CHECK_AL_ERROR();
    loadEFX();
    QUARN_CHECK_AL_ERROR();
    if (isEFXAvailable())
        QUARN_LOG(LOG_INFO) << "with EAX Support" << std::endl;
    QUARN_CHECK_AL_ERROR();
    // Set last, so that an open that throws leaves the device counted as closed.
    m_open = true;
}

// The order matters: releaseChannel needs m_open still set, a context should not be current when
// it is destroyed, and alcCloseDevice refuses a device that still has contexts.
void OpenALAudioDevice::close()
{
    if (!m_open)
        return;
    for (const quarn::audio::OutputChannelRefPtr& channel : getChannels())
        if (channel)
            releaseChannel(channel.get());
    m_heldObjects.clear();
    QUARN_LOG(LOG_INFO) << "Closing OpenAL device" << std::endl;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_handles->context);
    m_handles->context = nullptr;
    alcCloseDevice(m_handles->device);
    m_handles->device = nullptr;
    m_open = false;
    QUARN_LOG(LOG_DEBUG) << "OpenAL device closed" << std::endl;
}

void OpenALAudioDevice::getBackEnds(std::vector<std::string>& names)
{
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") != AL_TRUE)
        return;
    const ALCchar* list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    std::string joined;
    // The list holds zero-terminated strings back to back with an empty one at the end. For the
    // names A and BC, the pointer moves on by 2, then by 3, and stops at the empty string. Results
    // are added to the caller's vector, which is not cleared.
    for (const ALCchar* name = list; name && *name; name += std::strlen(name) + 1) {
        names.emplace_back(name);
        joined += (joined.empty() ? "" : ", ") + std::string(name);
    }
    QUARN_LOG(LOG_INFO) << "OpenAL back ends: " << joined << std::endl;
}

quarn::audio::OutputChannel* OpenALAudioDevice::createChannelImpl(quarn::audio::SampleStream* stream)
{
    if (!m_open)
        open(nullptr);
    return new OpenALOutputChannel(stream, this);
}

// The cast relies on the channel having come from createChannelImpl, which makes this type.
void OpenALAudioDevice::releaseChannel(quarn::audio::OutputChannel* channel)
{
    if (m_open)
        static_cast<OpenALOutputChannel*>(channel)->releaseResources();
}

// Makes no OpenAL call. With m_open false, a later close, the destructor's included, returns at
// once and leaves OpenAL alone.
void OpenALAudioDevice::shutdownAtExit()
{
    if (!m_open)
        return;
    QUARN_LOG(LOG_WARNING) << "Shutting down OpenALAudioDevice without proper deinitialization" << std::endl;
    m_handles->context = nullptr;
    m_handles->device = nullptr;
    m_open = false;
}

void OpenALAudioDevice::updateImpl(double, double)
{
    if (!m_open)
        open(nullptr);
    if (!m_open)
        return;
    // The game writes the position under the mutex from the main thread.
    quarn::math::Vector listener;
    {
        quarn::threads::Lock lock(m_mutex);
        listener = m_listenerPosition;
    }
    alListener3f(AL_POSITION, listener.x, listener.y, listener.z);
    // Three numbers for the viewing direction, then three for the up vector, which is fixed to +Y.
    const ALfloat orientation[6] = {
        m_listenerDirection.x, m_listenerDirection.y, m_listenerDirection.z, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    const ALfloat velocity[3] = {m_listenerVelocity.x, m_listenerVelocity.y, m_listenerVelocity.z};
    alListenerfv(AL_VELOCITY, velocity);
    {
        // Taken before the lock, so the time logged includes any wait for the mutex.
        const std::int64_t start = quarn::core::readCpuTicks();
        quarn::threads::Lock lock(m_mutex);
        pruneIdleChannels();
        // A copy: a channel that ends may drop the last outside reference.
        const ChannelList channels = m_channels;
        for (const quarn::audio::OutputChannelRefPtr& channel : channels)
            static_cast<OpenALOutputChannel*>(channel.get())->update();
        const double ms = quarn::core::cpuTicksToSeconds(quarn::core::readCpuTicks() - start) * 1000.0;
        if (ms > SLOW_UPDATE_MS)
            QUARN_LOG(LOG_DEBUG) << "OpenALOutputChannel::updateImpl " << ms << "ms"
                                 << "  #channels: " << channels.size() << std::endl;
    }
    QUARN_CHECK_AL_ERROR();
}

} // namespace quarn::openal
