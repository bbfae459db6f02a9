#pragma once

#include <array>
#include <memory>
#include <vector>

#include "quarn/input/genericdevices.h"
#include "quarn/input/x11/evdevdevice.h"

namespace quarn::input::x11 {

// A HID joystick or pad on evdev feeding a generic joystick: buttons in the
// order of their codes, axes ABS_X to ABS_RUDDER as axes 0 to 7, each scaled
// by the device's range so that a centred stick reads 0. A console pad's
// triggers read 0 at rest and 1 fully pressed.
class EvdevJoystick : public GenericJoystick
{
public:
    EvdevJoystick(int index, InputManager* owner, std::unique_ptr<EvdevDevice> device);
    const char* name() const override { return "Evdev joystick"; }
    // Reads what the device reported since the last call.
    void readDevice();
    const EvdevDevice& device() const { return *m_device; }

private:
    void setButton(int index, bool pressed);
    double axisValue(int code, int value) const;
    void setAxis(int index, double value);
    void release();

    std::unique_ptr<EvdevDevice> m_device;
    std::vector<std::uint8_t> m_previousButtons;
    std::vector<double> m_axes = std::vector<double>(AXIS_COUNT, 0.0);
    std::vector<input_event> m_events;
    std::array<bool, AXIS_COUNT> m_triggerAxes{};
};

// The mapping of a pad with the given ids.
JoystickMapping hidPadMapping(std::uint16_t vendor, std::uint16_t product);
// The mapping of a pad the console-pad driver runs, read as a joystick.
JoystickMapping xpadEvdevMapping(const EvdevDevice& device);

} // namespace quarn::input::x11
