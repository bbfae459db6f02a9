#pragma once

#include <ostream>
#include <string>

namespace quarn::pebblewick::kernel {

// Said after the options' usage: the folder that keeps the player's files,
// and which files they are.
void printUserFiles(std::ostream& out, const std::string& application);

} // namespace quarn::pebblewick::kernel
