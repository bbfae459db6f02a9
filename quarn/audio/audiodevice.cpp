/*
 * Holds the one current audio device and replaces it through setInstance, which stops the audio
 * thread before deleting the old one. Asking for a device when there is none, or failing to open
 * one, installs the null device, so callers of instance() get a usable reference. Channels made
 * here go into a list under the mutex, and each creation also clears out idle ones. Decoders for a
 * stream are found by trying the registered SampleStream types in turn.
 */
#include "quarn/audio/audiodevice.h"

#include <cstdlib>

#include "quarn/assets/resourceloader.h"
#include "quarn/audio/audioupdatethread.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/core/assert.h"
#include "quarn/core/logger.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/reflect/implementationnotfoundexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/reflect/derivedtype.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "quarn/reflect/value.h"
#include "quarn/threads/lock.h"

namespace quarn::audio {

namespace {

AudioDevice*& current()
{
    static AudioDevice* device = nullptr;
    return device;
}

// The thread must stop first: it calls instance(), which would install a new null device once the
// pointer is cleared.
void shutdownAtExitRoutine()
{
    AudioUpdateThread::stop();
    if (AudioDevice* device = current()) {
        device->shutdownAtExit();
        current() = nullptr;
        delete device;
    }
}

} // namespace

AudioDevice::~AudioDevice() = default;

void AudioDevice::getBackEnds(std::vector<std::string>&) {}

void AudioDevice::shutdownAtExit()
{
    close();
}

AudioDevice& AudioDevice::instance()
{
    if (!current()) {
        QUARN_LOG(LOG_WARNING) << "Audio device requested, but not initialized: using NULL audio device!"
                               << std::endl;
        setInstance(new NullAudioDevice);
    }
    return *current();
}

bool AudioDevice::hasInstance()
{
    return current() != nullptr;
}

void AudioDevice::setInstance(AudioDevice* device)
{
    static bool exitHookRegistered = false;
    // Without this test, setting the current device again would delete it and then keep the dead
    // pointer.
    if (device == current())
        return;
    // The audio thread updates the current device; it must not run while
    // that device goes away.
    AudioUpdateThread::stop();
    delete current();
    current() = device;
    // One hook serves every later device, because it looks up the current one when it runs.
    // Setting null needs no hook.
    if (device && !exitHookRegistered) {
        exitHookRegistered = true;
        std::atexit(&shutdownAtExitRoutine);
    }
}

void AudioDevice::destroyAudioDevice()
{
    AudioUpdateThread::stop();
    if (AudioDevice* device = current()) {
        // Closing has to come before the delete: close() is pure virtual here, so the base
        // destructor could not reach the back end's version.
        device->close();
        current() = nullptr;
        delete device;
    }
}

AudioDevice* AudioDevice::createAudioDevice(const char* typeName)
{
    const std::string name = typeName ? typeName : "";
    // A device that already has the type is returned as it is, keeping its channels and listener
    // state.
    if (AudioDevice* device = current(); device && quarn::reflect::isOfTypeNamed(device, name))
        return device;
    quarn::io::ModuleRegistry::instance().hasModuleForType(name);
    // Only an audio device may replace the audio device.
    const quarn::reflect::Type* type =
        quarn::reflect::requireDerivedType<AudioDevice>(name, "an audio device type", QUARN_SOURCE_POSITION);
    quarn::reflect::Value made = type->instantiate();
    AudioDevice* device = made.getPointer<AudioDevice>();
    // Reached only after the type check and the construction succeeded, so a throw from either
    // leaves the current device installed.
    setInstance(device);
    return device;
}

AudioDevice& AudioDevice::openAudioDevice(const char* typeName, const char* backEnd)
{
    try {
        AudioDevice* device = createAudioDevice(typeName);
        device->open(backEnd);
        return *device;
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_WARNING) << "Error creating audio device, using Null audio! " << error.what()
                               << std::endl;
    }
    // If open() threw, the new device is already the current one, and this call deletes it. If
    // creation threw, this replaces whatever device was installed before.
    setInstance(new NullAudioDevice);
    return *current();
}

OutputChannel* AudioDevice::createChannel(SampleStream* stream)
{
    if (!stream)
        return nullptr;
    OutputChannel* channel = createChannelImpl(stream);
    if (channel) {
        quarn::threads::Lock lock(m_mutex);
        // Pruning comes before the insertion, because the new channel is not playing yet and may
        // have the list as its only holder. For the same reason a caller should take a reference
        // or start playback before the next channel is created, or that call may drop this one.
        pruneIdleChannels();
        m_channels.emplace_back(channel);
    }
    return channel;
}

void AudioDevice::pruneIdleChannels()
{
    std::erase_if(m_channels, [](const OutputChannelRefPtr& channel) {
        // A count of 1 is the list's own reference. A stopped channel that someone else still
        // holds has at least 2 and stays, and a copy from getChannels() protects its channels in
        // the same way.
        return !channel || (channel->getReferenceCount() == 1 && !channel->isPlaying());
    });
}

AudioDevice::ChannelList AudioDevice::getChannels()
{
    quarn::threads::Lock lock(m_mutex);
    return m_channels;
}

std::size_t AudioDevice::getChannelCount()
{
    quarn::threads::Lock lock(m_mutex);
    return m_channels.size();
}

SampleStreamRefPtr AudioDevice::createStreamImpl(std::istream& input)
{
    const std::streampos start = quarn::assets::StreamRewinder::remember(input);
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* base = registry.findType(quarn::reflect::TypeInfoPtr::of<SampleStream>());
    std::vector<quarn::reflect::Type*> decoders;
    if (base)
        decoders = registry.getDerivedTypes(base);
    std::erase(decoders, base);
    // Having no decoder types at all is an error and throws; having some, none of which recognises
    // the data, gives null.
    if (decoders.empty())
        QUARN_THROW(quarn::reflect::ImplementationNotFoundException,
                    std::string("quarn::audio::SampleStream"));
    for (quarn::reflect::Type* type : decoders) {
        if (type->isAbstract())
            continue;
        quarn::reflect::Value made = type->instantiate();
        SampleStreamRefPtr sampleStream(made.getPointer<SampleStream>());
        QUARN_ASSERT(sampleStream.get());
        // Filled by the probe and then thrown away; only the yes or no matters here.
        SampleFormat scratch;
        bool recognised = false;
        {
            // The inner block ends the rewinder before the result is used. If the input began at
            // 128, each decoder probes from 128 and the caller gets it back at 128, even when a
            // probe throws.
            quarn::assets::StreamRewinder rewinder(input, start);
            recognised = sampleStream->readFormat(input.rdbuf(), scratch);
        }
        if (recognised)
            return sampleStream;
    }
    return nullptr;
}

} // namespace quarn::audio
