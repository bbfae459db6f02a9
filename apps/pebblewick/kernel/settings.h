#pragma once

#include <string>
#include <vector>

#include "apps/pebblewick/settings/audiosettings.h"
#include "apps/pebblewick/settings/displaysettings.h"
#include "apps/pebblewick/settings/inputsettings.h"
#include "apps/pebblewick/settings/recordsettings.h"
#include "apps/pebblewick/settings/rendersettings.h"
#include "quarn/core/identifier.h"
#include "quarn/framework/optionhandler.h"

namespace quarn::pebblewick::settings {
class SettingsContainer;
class SettingsRegistry;
} // namespace quarn::pebblewick::settings

namespace quarn::pebblewick::kernel {

// The game's start-up configuration: builds the settings layers "defaults",
// "options" and "commandline" from the built-in defaults, "assets/defaults.txt",
// the player's "options.txt" and the command line, and sets the mode flags.
// It is the handler of the game's own command-line options and owns the
// handlers of the audio, display, input, record and render settings.
class Settings : public quarn::framework::OptionHandler
{
public:
    static Settings& instance();
    // The process-wide settings registry.
    static settings::SettingsRegistry& registryMutable();

    // The value of the working-directory option among the arguments (the
    // last one wins), read before anything else so that every file is found
    // below it; empty when there is none.
    static std::string workingDirectoryArgument(int count, const char* const* arguments);
    // Whether the arguments ask for the usage (the option "help"). The
    // usage is then printed once the layers are built, in place of the
    // parser ending the program in the middle of them.
    static bool usageArgument(int count, const char* const* arguments);

    // Throws when the game name is not a plain name: it becomes a path.
    void parse(int count, const char* const* arguments);
    // Pops the three layers, then lets the handlers go; harmless when there
    // are no layers.
    void release();
    // Pops the layers pushed above the command-line layer (a running level's
    // "level" layer), so that release finds its own layers on top after an
    // error left a level behind.
    void unwindUpperLayers();

    void declareOptions(quarn::framework::OptionParser& parser) override;
    void handleOption(const char* name, int type, const void* value, quarn::framework::OptionMap& options) override;

    void runSettingsScript();
    // Skips a missing file; a file that cannot be read is logged as a warning.
    void loadLayerFile(const std::string& path, settings::SettingsContainer& layer);
    void loadOptionsFile(settings::SettingsContainer& layer);

    settings::SettingsContainer* getDefaultsLayer() const { return m_defaultsLayer; }
    settings::SettingsContainer* getOptionsLayer() const { return m_optionsLayer; }
    settings::SettingsContainer* getCommandLineLayer() const { return m_commandLineLayer; }
    core::Identifier getGameName() const { return m_gameName; }

    settings::AudioSettings& getAudioSettings() { return m_audioSettings; }
    settings::DisplaySettings& getDisplaySettings() { return m_displaySettings; }
    settings::InputSettings& getInputSettings() { return m_inputSettings; }
    settings::RecordSettings& getRecordSettings() { return m_recordSettings; }
    settings::RenderSettings& getRenderSettings() { return m_renderSettings; }

private:
    Settings();
    std::vector<settings::SettingsHandler*> handlers();
    void buildLayers(int count, const char* const* arguments);

    settings::AudioSettings m_audioSettings;
    settings::DisplaySettings m_displaySettings;
    settings::InputSettings m_inputSettings;
    settings::RecordSettings m_recordSettings;
    settings::RenderSettings m_renderSettings;

    settings::SettingsContainer* m_optionsLayer = nullptr;
    settings::SettingsContainer* m_defaultsLayer = nullptr;
    settings::SettingsContainer* m_commandLineLayer = nullptr;
    core::Identifier m_gameName;
};

} // namespace quarn::pebblewick::kernel
