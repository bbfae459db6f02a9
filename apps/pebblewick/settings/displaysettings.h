#pragma once

#include <cstdint>
#include <string>

#include "apps/pebblewick/settings/settingshandler.h"
#include "quarn/framework/optionhandler.h"
#include "quarn/graphics/displaymode.h"

namespace quarn::graphics {
class Display;
}
namespace quarn::framework {
class RequirementList;
}

namespace quarn::pebblewick::settings {

class SettingsRegistry;

// The display by name ("display.device", option "display") and the mode the
// graphics component opens it in, kept up to date from the "display." keys.
class DisplaySettings : public quarn::framework::OptionHandler, public SettingsHandler
{
public:
    explicit DisplaySettings(SettingsRegistry& registry) : m_registry(registry) {}

    void declareOptions(quarn::framework::OptionParser& parser) override;
    void handleOption(const char* name, int type, const void* value, quarn::framework::OptionMap& options) override;
    void settingChanged(const std::string& key, const std::string& value) override;

    // "auto" 2, a true text 1, anything else 0.
    static std::uint8_t parseVSyncMode(const std::string& text);
    // The display type that a device name stands for.
    static std::string displayTypeName(const std::string& deviceName);

    // Made and installed as the display; not opened. A type name that is no
    // display throws.
    quarn::graphics::Display* createDisplay();
    // The display offers a mode of exactly the configured size.
    bool isModeAvailable(quarn::graphics::Display& display);
    // The driver, extension and Cg requirements the game has of the display.
    void addRequirements(quarn::graphics::Display& display, quarn::framework::RequirementList& list);

    const quarn::graphics::DisplayMode& getDisplayMode() const { return m_displayMode; }
    const std::string& getDeviceName() const { return m_deviceName; }

private:
    // Builds the mode anew from its size, full-screen, vsync and
    // multisampling, with the one value the key names replaced.
    void rebuildMode(const std::string& key, const std::string& value);

    SettingsRegistry& m_registry;
    quarn::graphics::DisplayMode m_displayMode;
    std::string m_deviceName;
};

} // namespace quarn::pebblewick::settings
