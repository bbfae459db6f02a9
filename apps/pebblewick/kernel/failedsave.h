#pragma once

#include <string>

namespace quarn::core {
class Exception;
}
namespace quarn::system {
class Platform;
}

namespace quarn::pebblewick::kernel {

// Tells the player that a file of theirs could not be saved: the error goes
// to the log, and the error box shows the lead text followed by the
// failure's message (the file and the system's reason). True when the
// player chose OK, to go on without this save.
bool tellFailedSave(const std::string& lead, const quarn::core::Exception& failure, quarn::system::Platform& platform);

} // namespace quarn::pebblewick::kernel
