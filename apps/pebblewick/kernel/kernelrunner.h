#pragma once

namespace quarn::pebblewick {
class Kernel;
}

namespace quarn::pebblewick::kernel {

// Runs the registered self tests: the exit status, 1 when any test failed.
int runSelfTests();
// The frame loop of a started kernel; an exception leaving it is logged,
// shown, and the kernel shut down safely (result 1).
int runKernel(Kernel& kernel);

} // namespace quarn::pebblewick::kernel
