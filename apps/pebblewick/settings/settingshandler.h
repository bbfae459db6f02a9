#pragma once

#include <string>

namespace quarn::pebblewick::settings {

// Told the key and its new effective value whenever a setting changes.
class SettingsHandler
{
public:
    virtual ~SettingsHandler() = default;
    virtual void settingChanged(const std::string& key, const std::string& value) = 0;
};

} // namespace quarn::pebblewick::settings
