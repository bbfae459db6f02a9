/*
 * Holds the choice between recording and replaying input, with one file name shared by both modes.
 */
#pragma once

#include <string>

#include "apps/pebblewick/settings/settingshandler.h"
#include "quarn/framework/optionhandler.h"

namespace quarn::pebblewick::settings {

class SettingsRegistry;

// Whether the input logger records or replays, and into or from which file.
class RecordSettings : public quarn::framework::OptionHandler, public SettingsHandler
{
public:
    enum RecordMode { RECORD_OFF = 0, RECORD_RECORD = 1, RECORD_PLAY = 2 };

    // Construction only stores the reference: settingChanged is called by the registry only after
    // this object has been added as a listener.
    explicit RecordSettings(SettingsRegistry& registry) : m_registry(registry) {}

    void declareOptions(quarn::framework::OptionParser& parser) override;
    void handleOption(const char* name, int type, const void* value, quarn::framework::OptionMap& options) override;
    void settingChanged(const std::string& key, const std::string& value) override;

    RecordMode getMode() const { return m_mode; }
    const std::string& getFileName() const { return m_fileName; }

private:
    // Not owned; the registry has to outlive this object.
    SettingsRegistry& m_registry;
    RecordMode m_mode = RECORD_OFF;
    // Stays in use when an option arrives with an empty name.
    std::string m_fileName = "record.sav";
};

} // namespace quarn::pebblewick::settings
