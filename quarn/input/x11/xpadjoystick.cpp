/*
 * Keeps a pad's latest state in m_record and publishes it as joystick buttons and axes in two
 * steps. readDevice() drains the device, folds the events into the record through applyEvent() and
 * marks in m_wentDown the buttons that went down. poll() then turns the record into button states,
 * input events and axes without touching the device, so it shows fresh input only when
 * readDevice() ran before it. BUTTON_MASKS ties the record's bits to button numbers, and the
 * constructor's names and mapping follow the same order.
 */
#include "quarn/input/x11/xpadjoystick.h"

#include <algorithm>
#include <string>

#include "quarn/input/inputmanager.h"

namespace quarn::input::x11 {

namespace {

enum PadButtonMask : std::uint16_t
{
    PAD_DPAD_UP = 0x0001,
    PAD_DPAD_DOWN = 0x0002,
    PAD_DPAD_LEFT = 0x0004,
    PAD_DPAD_RIGHT = 0x0008,
    PAD_START = 0x0010,
    PAD_BACK = 0x0020,
    PAD_LTHUMB = 0x0040,
    PAD_RTHUMB = 0x0080,
    PAD_LSHOULDER = 0x0100,
    PAD_RSHOULDER = 0x0200,
    PAD_A = 0x1000,
    PAD_B = 0x2000,
    PAD_X = 0x4000,
    PAD_Y = 0x8000
};

// Gives 0 for a key without a bit in the record, which applyEvent() ignores.
std::uint16_t maskOfKey(int code)
{
    switch (code) {
    case BTN_A: return PAD_A;
    case BTN_B: return PAD_B;
    case BTN_X: return PAD_X;
    case BTN_Y: return PAD_Y;
    case BTN_TL: return PAD_LSHOULDER;
    case BTN_TR: return PAD_RSHOULDER;
    case BTN_SELECT: return PAD_BACK;
    case BTN_START: return PAD_START;
    case BTN_THUMBL: return PAD_LTHUMB;
    case BTN_THUMBR: return PAD_RTHUMB;
    // Pads without a hat report the cross as buttons.
    case BTN_DPAD_UP: case BTN_TRIGGER_HAPPY3: return PAD_DPAD_UP;
    case BTN_DPAD_DOWN: case BTN_TRIGGER_HAPPY4: return PAD_DPAD_DOWN;
    case BTN_DPAD_LEFT: case BTN_TRIGGER_HAPPY1: return PAD_DPAD_LEFT;
    case BTN_DPAD_RIGHT: case BTN_TRIGGER_HAPPY2: return PAD_DPAD_RIGHT;
    default: return 0;
    }
}

void setMask(std::uint16_t& buttons, std::uint16_t mask, bool on)
{
    buttons = static_cast<std::uint16_t>(on ? buttons | mask : buttons & ~mask);
}

// The device's range onto -32768..32767.
std::int16_t stick(const EvdevDevice& device, int code, int value)
{
    const EvdevDevice::Axis* a = device.axis(code);
    if (!a || a->maximum <= a->minimum)
        return 0;
    const long long span = static_cast<long long>(a->maximum) - a->minimum;
    const long long v = std::clamp<long long>(value, a->minimum, a->maximum) - a->minimum;
    // Adding half the span makes the division round to nearest. With a range of 0 to 255, 0 gives
    // -32768, 128 gives 32896 - 32768 = 128 and 255 gives 32767. The product needs 64 bits: with a
    // span of 65535 it can reach 65535 * 65535, too much for a 32-bit int.
    return static_cast<std::int16_t>((v * 65535 + span / 2) / span - 32768);
}

std::uint8_t trigger(const EvdevDevice& device, int code, int value)
{
    const EvdevDevice::Axis* a = device.axis(code);
    if (!a || a->maximum <= a->minimum)
        return 0;
    const long long span = static_cast<long long>(a->maximum) - a->minimum;
    const long long v = std::clamp<long long>(value, a->minimum, a->maximum) - a->minimum;
    // Rounded the same way onto 0..255: with a range of 0 to 1023, 512 gives (130560 + 511) / 1023
    // = 128.
    return static_cast<std::uint8_t>((v * 255 + span / 2) / span);
}

// evdev's y grows downwards; the record's grows upwards.
std::int16_t flip(std::int16_t y)
{
    // Plain negation would turn -32768 into 32768, which does not fit; this way the two ends swap
    // exactly and 0 becomes -1.
    return static_cast<std::int16_t>(-1 - y);
}

} // namespace

const std::uint16_t XpadJoystick::BUTTON_MASKS[BUTTON_COUNT] = {
    PAD_DPAD_UP, PAD_DPAD_DOWN, PAD_DPAD_LEFT, PAD_DPAD_RIGHT, PAD_START, PAD_BACK, PAD_LTHUMB,
    PAD_RTHUMB, PAD_LSHOULDER, PAD_RSHOULDER, PAD_A, PAD_B, PAD_X, PAD_Y};

XpadJoystick::XpadJoystick(int padIndex, InputManager* owner, std::unique_ptr<EvdevDevice> device)
    : Joystick(quarn::core::Identifier(std::string("joystick") + static_cast<char>('0' + padIndex))),
      m_padIndex(padIndex), m_owner(owner), m_device(std::move(device))
{
    static const char* const NAMES[BUTTON_COUNT] = {"dpadup", "dpaddown", "dpadleft", "dpadright", "start",
                                                    "back", "lthumb", "rthumb", "lshoulder", "rshoulder",
                                                    "a", "b", "x", "y"};
    JoystickState& pad = joystickState();
    pad.m_buttonStates.assign(BUTTON_COUNT, BUTTON_STATE_NONE);
    pad.m_previousButtonStates.assign(BUTTON_COUNT, BUTTON_STATE_NONE);
    for (const char* name : NAMES)
        pad.m_buttonNames.emplace_back(name);
    pad.m_axes.assign(AXIS_COUNT, 0.0);
    pad.m_axisFactors.assign(AXIS_COUNT, 1.0);
    pad.m_motorCount = 2;

    JoystickMapping& map = mapping();
    // The numbers are positions in NAMES: 10 to 13 are a, b, x and y, 8 and 9 the shoulders, 5
    // back and 4 start.
    const int buttons[15] = {10, 11, 12, 13, 8, 9, 5, 4, 6, 7, 0, 1, 2, 3, -1};
    std::copy(std::begin(buttons), std::end(buttons), map.m_buttons);
    // Divided as poll() divides sticks and triggers, so that zones and axes share one scale: about
    // 0.24, 0.27 and twice 0.12.
    const double zones[4] = {7849 / 32767.5, 8689 / 32767.5, 30 / 255.0, 30 / 255.0};
    std::copy(std::begin(zones), std::end(zones), map.m_deadZones);
}

void XpadJoystick::readDevice()
{
    if (!m_device || !m_device->isOpen())
        return;
    m_events.clear();
    const bool present = m_device->readEvents(m_events);
    for (const input_event& event : m_events) {
        // Compared event by event: a button pressed and let go within one read ends with its bit
        // clear, and only m_wentDown still tells poll() of the press.
        const std::uint16_t before = m_record.buttons;
        applyEvent(event);
        const std::uint16_t pressed = static_cast<std::uint16_t>(m_record.buttons & ~before);
        for (int i = 0; i < BUTTON_COUNT; ++i)
            if (pressed & BUTTON_MASKS[i])
                m_wentDown[std::size_t(i)] = 1;
    }
    // A pad pulled out is let go: buttons up, sticks and triggers at rest.
    if (!present)
        m_record = PadRecord();
}

void XpadJoystick::applyEvent(const input_event& event)
{
    if (event.type == EV_KEY) {
        const std::uint16_t mask = maskOfKey(event.code);
        // Value 2, evdev's key repeat, counts as held just like 1.
        if (mask)
            setMask(m_record.buttons, mask, event.value != 0);
        return;
    }
    if (event.type != EV_ABS)
        return;
    const EvdevDevice& device = *m_device;
    switch (event.code) {
    case ABS_X: m_record.thumbLX = stick(device, ABS_X, event.value); break;
    case ABS_Y: m_record.thumbLY = flip(stick(device, ABS_Y, event.value)); break;
    case ABS_RX: m_record.thumbRX = stick(device, ABS_RX, event.value); break;
    case ABS_RY: m_record.thumbRY = flip(stick(device, ABS_RY, event.value)); break;
    case ABS_Z: m_record.leftTrigger = trigger(device, ABS_Z, event.value); break;
    case ABS_RZ: m_record.rightTrigger = trigger(device, ABS_RZ, event.value); break;
    case ABS_HAT0X:
        // Both directions are set from each event, so a jump from -1 straight to 1 lets go of left
        // as it presses right, and 0 clears both.
        setMask(m_record.buttons, PAD_DPAD_LEFT, event.value < 0);
        setMask(m_record.buttons, PAD_DPAD_RIGHT, event.value > 0);
        break;
    case ABS_HAT0Y:
        setMask(m_record.buttons, PAD_DPAD_UP, event.value < 0);
        setMask(m_record.buttons, PAD_DPAD_DOWN, event.value > 0);
        break;
    default: break;
    }
}

void XpadJoystick::poll()
{
    JoystickState& pad = joystickState();
    for (int i = 0; i < BUTTON_COUNT; ++i)
        m_pressed[i] = (m_record.buttons & BUTTON_MASKS[i]) ? 1 : 0;
    stepButtonStates(pad.m_buttonStates, pad.m_previousButtonStates, m_pressed, m_wentDown);
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        const ButtonState state = pad.m_buttonStates[i];
        if (state != BUTTON_STATE_DOWN && state != BUTTON_STATE_UP)
            continue;
        m_event.second = i;
        m_event.kind = state == BUTTON_STATE_DOWN ? InputEvent::KIND_JOYSTICK_DOWN : InputEvent::KIND_JOYSTICK_UP;
        if (m_owner)
            m_owner->handleInputEvent(m_event);
    }

    // The last poll's axes move to m_previousAxes without a copy, for the comparison at the end;
    // the vector that comes back holds older values, so axes 0 to 5 are written anew.
    m_previousAxes.swap(pad.m_axes);
    pad.m_axes.resize(AXIS_COUNT);
    // Single precision on purpose: a centred stick reads about 1.5e-5, as
    // the pad's users have always seen it.
    const float f = 1.0f / 32767.5f;
    pad.m_axes[0] = static_cast<float>(m_record.thumbLX + 32768) * f - 1.0f;
    // The record's y grows upwards and this axis downwards, so y is turned back: a stick pushed
    // fully up is 32767 in the record and reads about -1.
    pad.m_axes[1] = 1.0f - static_cast<float>(m_record.thumbLY + 32768) * f;
    pad.m_axes[2] = static_cast<float>(m_record.thumbRX + 32768) * f - 1.0f;
    pad.m_axes[3] = 1.0f - static_cast<float>(m_record.thumbRY + 32768) * f;
    pad.m_axes[4] = m_record.leftTrigger / 255.0;
    pad.m_axes[5] = m_record.rightTrigger / 255.0;
    pad.m_unchanged = pad.m_axes == m_previousAxes;
}

void XpadJoystick::setVibration()
{
    const JoystickState& pad = joystickState();
    if (m_device)
        m_device->rumble(pad.m_motorSpeeds[0], pad.m_motorSpeeds[1]);
}

} // namespace quarn::input::x11
