/*
 * Gives components a default that ignores options, and passes exit requests to the current kernel;
 * without a kernel they have no effect.
 */
#include "apps/pebblewick/kernel/component.h"

#include "apps/pebblewick/kernel/kernel.h"

namespace quarn::pebblewick::kernel {

void Component::handleOption(const char*, int, const void*, quarn::framework::OptionMap&) {}

void Component::requestExit(int code)
{
    if (Kernel* kernel = Kernel::instance()) {
        kernel->setExitCode(code);
        kernel->closeApp();
    }
}

} // namespace quarn::pebblewick::kernel
