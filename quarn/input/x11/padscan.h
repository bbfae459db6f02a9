#pragma once

#include <memory>
#include <vector>

#include "quarn/input/x11/evdevdevice.h"

namespace quarn::input::x11 {

// The pads present when devices are first queried: those the console-pad
// driver runs apart from every other joystick.
struct PadScan
{
    std::vector<std::unique_ptr<EvdevDevice>> hidPads;
    std::vector<std::unique_ptr<EvdevDevice>> xpadPads;
};

PadScan scanPads();

// Console pads are read as such by the pad-only manager, and by the X11
// manager only when it reads them as joysticks of its own.
bool isXpadDevice(const EvdevDevice& device);

} // namespace quarn::input::x11
