#pragma once

#include "apps/pebblewick/kernel/kerneldisplay.h"

namespace quarn::pebblewick::kernel {

// The process's display as the frame loop sees it; reads the singleton on
// every call, so a display replaced or destroyed later is never reached.
class DeviceKernelDisplay : public KernelDisplay
{
public:
    static DeviceKernelDisplay& instance();

    bool isOpen() const override;
    void update() override;
    void close() override;
};

} // namespace quarn::pebblewick::kernel
