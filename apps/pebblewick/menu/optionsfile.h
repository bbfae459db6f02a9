#pragma once

#include <string>

namespace quarn::pebblewick {

namespace settings {
class SettingsContainer;
}

// Writes the kernel settings' "options" layer into the player's options.txt,
// made in the user data folder when missing. Nothing without the layer.
void saveOptionsFile();
// The same for a given layer.
void saveOptionsFile(const settings::SettingsContainer& options);

// The lines of a settings file the settings reader would skip or misread:
// a line with "=" that is not one key and one value, or a line without "="
// that is no "[section]". 0 for a file that cannot be read.
int countMalformedSettingsLines(const std::string& path);

} // namespace quarn::pebblewick
