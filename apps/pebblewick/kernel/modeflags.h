#pragma once

namespace quarn::pebblewick::kernel {

// Process-wide modes, all false until the settings are parsed.
extern bool isRetail;
extern bool isBaking;
extern bool isTesting;
// Baking, testing or running the self tests: nothing may wait for the user.
extern bool isNonInteractive;

} // namespace quarn::pebblewick::kernel
