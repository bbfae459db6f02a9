#pragma once

#include <string>

#include "apps/pebblewick/settings/settingshandler.h"
#include "quarn/framework/optionhandler.h"

namespace quarn::input {
class InputManager;
}

namespace quarn::pebblewick::settings {

class SettingsRegistry;

// The input manager by name ("input.manager", option "input").
class InputSettings : public quarn::framework::OptionHandler, public SettingsHandler
{
public:
    explicit InputSettings(SettingsRegistry& registry) : m_registry(registry) {}

    void declareOptions(quarn::framework::OptionParser& parser) override;
    void handleOption(const char* name, int type, const void* value, quarn::framework::OptionMap& options) override;
    void settingChanged(const std::string& key, const std::string& value) override;

    // The manager type a name stands for; empty means "xinput".
    static std::string managerTypeName(const std::string& managerName);
    // Made and installed as the input manager. A type name that is no input
    // manager throws.
    quarn::input::InputManager* createInputManager();

    const std::string& getManagerName() const { return m_managerName; }

private:
    SettingsRegistry& m_registry;
    std::string m_managerName;
};

} // namespace quarn::pebblewick::settings
