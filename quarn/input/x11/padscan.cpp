/*
 * Opens each path the shared evdev source lists and sorts the pads that open by their kernel
 * driver, each group keeping the order of the paths.
 */
#include "quarn/input/x11/padscan.h"

#include "quarn/core/logger.h"

namespace quarn::input::x11 {

bool isXpadDevice(const EvdevDevice& device)
{
    return device.driver() == "xpad";
}

PadScan scanPads()
{
    PadScan scan;
    const std::shared_ptr<EvdevSource> source = evdevSourcePtr();
    for (const std::string& path : source->devicePaths()) {
        std::unique_ptr<EvdevDevice> device = EvdevDevice::open(source, path);
        // A path that gives no device is skipped, and the scan goes on.
        if (!device)
            continue;
        QUARN_LOG(LOG_INFO) << "Game pad " << path << ": " << device->name() << std::endl;
        if (isXpadDevice(*device))
            scan.xpadPads.push_back(std::move(device));
        else
            scan.hidPads.push_back(std::move(device));
    }
    return scan;
}

} // namespace quarn::input::x11
