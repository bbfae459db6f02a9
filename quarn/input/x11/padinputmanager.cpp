/*
 * Builds the input managers that offer console pads, alone or beside the X11 devices. Each query
 * scans the pads, turns the scanned devices into joysticks and adds them to the device list, while
 * a member keeps plain pointers to them.
 */
#include "quarn/input/x11/padinputmanager.h"

#include "quarn/input/x11/xpadjoystick.h"

namespace quarn::input::x11 {

std::vector<XpadJoystick*> makeXpadPads(PadScan& scan, InputManager* owner)
{
    std::vector<XpadJoystick*> pads;
    for (std::unique_ptr<EvdevDevice>& device : scan.xpadPads) {
        // Pads are numbered 0 to 3 in scan order.
        if (static_cast<int>(pads.size()) == MAX_XPAD_PADS)
            break;
        pads.push_back(new XpadJoystick(static_cast<int>(pads.size()), owner, std::move(device)));
    }
    // Destroys the devices beyond the fourth, which closes their nodes; those moved out are
    // already null here.
    scan.xpadPads.clear();
    return pads;
}

PadInputManager* PadInputManager::create()
{
    auto* manager = new PadInputManager;
    InputManager::setInstance(manager);
    return manager;
}

void PadInputManager::queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices)
{
    PadScan scan = scanPads();
    m_pads = makeXpadPads(scan, this);
    for (XpadJoystick* pad : m_pads)
        devices.emplace_back(pad);
}

void PadInputManager::pollDevices()
{
    // Called for its effect, as m_pads is filled only by queryDevicesImpl.
    devices();
    for (XpadJoystick* pad : m_pads)
        pad->readDevice();
    InputManager::pollDevices();
}

X11PadInputManager* X11PadInputManager::create()
{
    auto* manager = new X11PadInputManager;
    InputManager::setInstance(manager);
    return manager;
}

void X11PadInputManager::queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices)
{
    PadScan scan = scanPads();
    // Runs before makeXpadPads, which empties scan.xpadPads.
    X11InputManager::queryDevicesImpl(devices, scan, true);
    m_xpadPads = makeXpadPads(scan, this);
    for (XpadJoystick* pad : m_xpadPads)
        devices.emplace_back(pad);
}

} // namespace quarn::input::x11
