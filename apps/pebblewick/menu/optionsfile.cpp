/*
 * Saves the options layer to the player's options.txt and counts the lines of a settings file that
 * are not well formed. The save without arguments hands the kernel settings' layer to the other
 * overload, which settles the path and lets the container write itself. The count reads its file
 * independently, trimming each line before judging it.
 */
#include "apps/pebblewick/menu/optionsfile.h"

#include <fstream>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingscontainer.h"

namespace quarn::pebblewick {

namespace {

std::string trimmedSettingsLine(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The line must hold an equals sign: without one both searches return npos and plain text would
// pass. "a=b=c" fails by its second sign, "a=" by its blank value.
bool isKeyValueLine(const std::string& line)
{
    const std::size_t equals = line.find('=');
    if (equals != line.rfind('='))
        return false;
    return !trimmedSettingsLine(line.substr(0, equals)).empty() &&
           !trimmedSettingsLine(line.substr(equals + 1)).empty();
}

} // namespace

void saveOptionsFile()
{
    if (const settings::SettingsContainer* options = kernel::Settings::instance().getOptionsLayer())
        saveOptionsFile(*options);
}

void saveOptionsFile(const settings::SettingsContainer& options)
{
    std::string path = kernel::filesystem::findUserDataFile("options.txt");
    if (path.empty())
        path = kernel::filesystem::createUserDataFile("options.txt");
    options.saveToFile(path);
}

int countMalformedSettingsLines(const std::string& path)
{
    std::ifstream in(path);
    int malformed = 0;
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = trimmedSettingsLine(line);
        if (text.empty() || text[0] == '#')
            continue;
        if (text.find('=') != std::string::npos) {
            malformed += isKeyValueLine(text) ? 0 : 1;
            continue;
        }
        // The length test makes a bare "[]" malformed, since a section needs a name.
        const bool section = text.size() >= 3 && text.front() == '[' && text.back() == ']';
        malformed += section ? 0 : 1;
    }
    return malformed;
}

} // namespace quarn::pebblewick
