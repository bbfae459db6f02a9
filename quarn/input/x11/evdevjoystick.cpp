#include "quarn/input/x11/evdevjoystick.h"

#include "quarn/input/inputmanager.h"
#include "quarn/input/x11/padscan.h"

namespace quarn::input::x11 {

namespace {

JoystickMapping makeMapping(const int (&axes)[6], const bool (&fromButton)[6], const double (&zones)[4],
                            const int (&buttons)[15])
{
    JoystickMapping mapping;
    for (int i = 0; i < 6; ++i) {
        mapping.m_axes[i] = axes[i];
        mapping.m_axisFromButton[i] = fromButton[i];
    }
    for (int i = 0; i < 4; ++i)
        mapping.m_deadZones[i] = zones[i];
    for (int i = 0; i < 15; ++i)
        mapping.m_buttons[i] = buttons[i];
    return mapping;
}

constexpr double LEFT_STICK = 7849 / 32767.5;
constexpr double RIGHT_STICK = 8689 / 32767.5;
constexpr double TRIGGER = 30 / 255.0;

} // namespace

JoystickMapping hidPadMapping(std::uint16_t vendor, std::uint16_t product)
{
    if (vendor == 0x045E && (product == 0x028E || product == 0x02A1))
        return makeMapping({0, 1, 4, 3, 2, 2}, {}, {LEFT_STICK, RIGHT_STICK, TRIGGER, TRIGGER},
                           {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1, -1, -1, 7});
    if (vendor == 0x044F && product == 0xB315)
        return makeMapping({0, 1, 3, 2, 5, 7}, {false, false, false, false, true, true}, {0.1, 0.1, 0.1, 0.1},
                           {0, 2, 1, 3, 4, 6, 8, 9, 10, 11, -1, -1, -1, -1, -1});
    if (vendor == 0x046D)
        return makeMapping({0, 1, 2, 3, 6, 7}, {false, false, false, false, true, true}, {0.1, 0.1, 0.1, 0.1},
                           {1, 2, 0, 3, 4, 5, 8, 9, 10, 11, -1, -1, -1, -1, -1});
    return JoystickMapping();
}

JoystickMapping xpadEvdevMapping(const EvdevDevice& device)
{
    // The console-pad driver reports each trigger on an axis of its own and
    // the right stick on the rotation axes, whoever made the pad; the logical
    // pad is the one the HID report of such a pad gives.
    const int b[] = {BTN_A, BTN_B, BTN_X, BTN_Y, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_THUMBL, BTN_THUMBR};
    int buttons[15];
    for (int i = 0; i < 10; ++i)
        buttons[i] = device.buttonIndex(b[i]);
    for (int i = 10; i < 14; ++i)
        buttons[i] = -1;
    buttons[14] = device.buttonIndex(BTN_START);
    return makeMapping({ABS_X, ABS_Y, ABS_RX, ABS_RY, ABS_Z, ABS_RZ}, {}, {LEFT_STICK, RIGHT_STICK, TRIGGER, TRIGGER},
                       buttons);
}

EvdevJoystick::EvdevJoystick(int index, InputManager* owner, std::unique_ptr<EvdevDevice> device)
    : GenericJoystick(index, owner, static_cast<int>(device->buttonCodes().size())), m_device(std::move(device))
{
    m_previousButtons.assign(m_pendingButtons.size(), 0);
    if (isXpadDevice(*m_device)) {
        mapping() = xpadEvdevMapping(*m_device);
        // Its triggers rest at the low end of their range.
        m_triggerAxes[ABS_Z] = m_triggerAxes[ABS_RZ] = true;
    } else {
        mapping() = hidPadMapping(m_device->vendor(), m_device->product());
    }
}

void EvdevJoystick::readDevice()
{
    if (!m_device->isOpen())
        return;
    m_events.clear();
    const bool present = m_device->readEvents(m_events);
    for (const input_event& event : m_events) {
        if (event.type == EV_KEY)
            setButton(m_device->buttonIndex(event.code), event.value != 0);
        else if (event.type == EV_ABS && event.code < AXIS_COUNT)
            setAxis(event.code, axisValue(event.code, event.value));
    }
    if (!present)
        release();
}

double EvdevJoystick::axisValue(int code, int value) const
{
    const double v = m_device->normalise(code, value);
    return m_triggerAxes[code] ? (v + 1.0) / 2.0 : v;
}

void EvdevJoystick::setButton(int index, bool pressed)
{
    // Only the device's own buttons; a code it never announced is noise.
    if (index < 0 || static_cast<std::size_t>(index) >= m_previousButtons.size())
        return;
    if (pressed == (m_previousButtons[index] != 0))
        return;
    m_previousButtons[index] = pressed ? 1 : 0;
    setPendingButton(std::size_t(index), pressed);
    m_event.second = index;
    m_event.kind = pressed ? InputEvent::KIND_JOYSTICK_DOWN : InputEvent::KIND_JOYSTICK_UP;
    if (m_owner)
        m_owner->handleInputEvent(m_event);
}

void EvdevJoystick::setAxis(int index, double value)
{
    m_axes[index] = value;
    // The swap in poll hands over the whole array, so every axis is written.
    m_pendingAxes = m_axes;
    m_changed = true;
    m_event.second = index;
    m_event.third = static_cast<std::int32_t>(value * 32768.0);
    m_event.kind = InputEvent::KIND_JOYSTICK_AXIS;
    if (m_owner)
        m_owner->handleInputEvent(m_event);
}

// A pad pulled out lets go of everything, so nothing stays held or pushed.
void EvdevJoystick::release()
{
    for (std::size_t i = 0; i < m_previousButtons.size(); ++i)
        setButton(static_cast<int>(i), false);
    for (int i = 0; i < AXIS_COUNT; ++i)
        if (m_axes[i] != 0.0)
            setAxis(i, 0.0);
}

} // namespace quarn::input::x11
