/*
 * Turns an audio device name into an installed device and gives access to the two volumes. The
 * name arrives either as the command line option or as a change of "audio.device", and whichever
 * came last is used when createAudioDevice runs. A later change of the name does not touch a
 * device that already exists. The volumes are not kept here: each read asks the registry, and each
 * write goes to one particular layer of it.
 */
#include "apps/pebblewick/settings/audiosettings.h"

#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/core/logger.h"
#include "quarn/framework/optionparser.h"
#include "quarn/modules/openal/openalaudiodevice.h"

namespace quarn::pebblewick::settings {

void AudioSettings::declareOptions(quarn::framework::OptionParser& parser)
{
    parser.addStringOptionWithDefault("audio", "openal", "Audio device: openal (the default, OpenAL Soft) or null for "
                                                         "silence");
}

void AudioSettings::handleOption(const char* name, int, const void* value, quarn::framework::OptionMap&)
{
    if (std::string(name) != "audio")
        return;
    // The option's value is passed as the address of a C string pointer, hence the cast and the
    // dereference; the string makes a copy of the text.
    m_deviceName = *static_cast<const char* const*>(value);
    m_registry.setValue("audio.device", m_deviceName);
}

void AudioSettings::settingChanged(const std::string& key, const std::string& value)
{
    if (key == "audio.device")
        m_deviceName = value;
    else if (key == "audio.backend")
        m_backendName = value;
}

float AudioSettings::getMusicVolume() const
{
    return m_registry.getFloatValue("audio.volumeMusic");
}

float AudioSettings::getSoundVolume() const
{
    return m_registry.getFloatValue("audio.volumeSound");
}

void AudioSettings::setMusicVolume(float volume)
{
    setOptionsValue("audio.volumeMusic", volume);
}

void AudioSettings::setSoundVolume(float volume)
{
    setOptionsValue("audio.volumeSound", volume);
}

// Writes to the layer itself, while the getters ask the whole registry, so a layer further up with
// the same key still decides what they return. Without an "options" layer the value is dropped
// with a warning.
void AudioSettings::setOptionsValue(const std::string& key, float value)
{
    if (SettingsContainer* options = m_registry.findLayer("options"))
        options->setFloatValue(key, value);
    else
        QUARN_LOG(LOG_WARNING) << "No options layer to keep " << key << " in" << std::endl;
}

quarn::audio::AudioDevice* AudioSettings::createAudioDevice()
{
    QUARN_LOG(LOG_INFO) << "Creating audio device: " << m_deviceName << std::endl;
    if (m_deviceName == "openal") {
        auto* device = new quarn::openal::OpenALAudioDevice();
        // Ownership passes to the audio system here, so the caller may use the returned pointer
        // but must not delete it.
        quarn::audio::AudioDevice::setInstance(device);
        return device;
    }
    if (m_deviceName == "null")
        return createNullAudioDevice();
    // Any other name is taken as the type name of a device.
    return quarn::audio::AudioDevice::createAudioDevice(m_deviceName.c_str());
}

quarn::audio::AudioDevice* AudioSettings::createNullAudioDevice()
{
    auto* device = new quarn::audio::NullAudioDevice();
    // Deletes the device it replaces; the exit handler deletes this one.
    quarn::audio::AudioDevice::setInstance(device);
    return device;
}

} // namespace quarn::pebblewick::settings
