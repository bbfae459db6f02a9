/*
 * Holds the process-wide mode flags that parsing the settings fills in.
 */
#include "apps/pebblewick/kernel/modeflags.h"

namespace quarn::pebblewick::kernel {

bool isRetail = false;
bool isBaking = false;
bool isTesting = false;
bool isNonInteractive = false;

} // namespace quarn::pebblewick::kernel
