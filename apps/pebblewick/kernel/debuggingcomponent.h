#pragma once

#include "apps/pebblewick/kernel/component.h"

namespace quarn::pebblewick::kernel {

// The safety nets: the crash report (unless a debugger is attached), the
// throwing assertion handlers and, when asked for, floating-point traps in
// baking and testing runs, and no stack traces for exceptions in retail.
class DebuggingComponent : public Component
{
public:
    // The setting that turns divide-by-zero and denormal operands into
    // SIGFPE while baking or testing.
    static constexpr const char* FLOATING_POINT_TRAPS = "debug.floatingPointTraps";

    bool initImpl(Kernel& kernel) override;
    void shutdownImpl(Kernel&) override {}
};

} // namespace quarn::pebblewick::kernel
