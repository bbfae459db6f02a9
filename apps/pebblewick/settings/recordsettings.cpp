/*
 * Takes the options for recording and replaying input, keeps the mode and file name in members and
 * passes the name on to the registry. Only an option sets the mode; a changed setting can replace
 * the file name but leaves the mode alone.
 */
#include "apps/pebblewick/settings/recordsettings.h"

#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/framework/optionparser.h"

namespace quarn::pebblewick::settings {

void RecordSettings::declareOptions(quarn::framework::OptionParser& parser)
{
    parser.addOption("inputrec", quarn::framework::OptionParser::OPTION_STRING, "Filename to save input to")
        .addOption("inputplay", quarn::framework::OptionParser::OPTION_STRING, "Filename to load input from");
}

void RecordSettings::handleOption(const char* name, int, const void* value, quarn::framework::OptionMap&)
{
    const std::string option = name;
    if (option != "inputrec" && option != "inputplay")
        return;
    const std::string file = *static_cast<const char* const*>(value);
    // When both options are given, the one handled last decides the mode.
    m_mode = option == "inputrec" ? RECORD_RECORD : RECORD_PLAY;
    // An empty name keeps the default file.
    if (!file.empty())
        m_fileName = file;
    // The name goes out as given, so the setting may be empty while m_fileName keeps its earlier
    // value.
    m_registry.setValue(option == "inputrec" ? "record.record" : "record.play", file);
}

void RecordSettings::settingChanged(const std::string& key, const std::string& value)
{
    if ((key == "record.record" || key == "record.play" || key == "record.recplay") && !value.empty())
        m_fileName = value;
}

} // namespace quarn::pebblewick::settings
