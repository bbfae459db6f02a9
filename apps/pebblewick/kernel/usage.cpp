/*
 * Prints a short guide to the player's files, with the folder looked up for the given application.
 */
#include "apps/pebblewick/kernel/usage.h"

#include "apps/pebblewick/kernel/filesystem.h"

namespace quarn::pebblewick::kernel {

void printUserFiles(std::ostream& out, const std::string& application)
{
    // The final endl also flushes, so the text is out even if the program ends soon after.
    out << "User data folder: " << filesystem::userDataFolder(application) << "\n"
        << "  logfile.txt   the log of the last run (logfile.old keeps earlier runs)\n"
        << "  options.txt   the options\n"
        << "  controls.txt  the controls\n"
        << "  <name>.save   the player's profile" << std::endl;
}

} // namespace quarn::pebblewick::kernel
