#pragma once

#include <string>

#include "apps/pebblewick/settings/settingshandler.h"
#include "quarn/framework/optionhandler.h"

namespace quarn::audio {
class AudioDevice;
}

namespace quarn::pebblewick::settings {

class SettingsRegistry;

// The audio device by name ("audio.device", option "audio") and the back end
// it opens ("audio.backend"); the music and sound volumes.
class AudioSettings : public quarn::framework::OptionHandler, public SettingsHandler
{
public:
    explicit AudioSettings(SettingsRegistry& registry) : m_registry(registry) {}

    void declareOptions(quarn::framework::OptionParser& parser) override;
    void handleOption(const char* name, int type, const void* value, quarn::framework::OptionMap& options) override;
    void settingChanged(const std::string& key, const std::string& value) override;

    float getMusicVolume() const;
    float getSoundVolume() const;
    // Into the "options" layer, which the options file keeps.
    void setMusicVolume(float volume);
    void setSoundVolume(float volume);

    // Made and installed as the audio device; not opened. A type name that
    // is no audio device throws.
    quarn::audio::AudioDevice* createAudioDevice();
    // Installs a new null device in place of the current one.
    static quarn::audio::AudioDevice* createNullAudioDevice();

    const std::string& getDeviceName() const { return m_deviceName; }
    const std::string& getBackendName() const { return m_backendName; }

private:
    void setOptionsValue(const std::string& key, float value);

    SettingsRegistry& m_registry;
    std::string m_deviceName;
    std::string m_backendName;
};

} // namespace quarn::pebblewick::settings
