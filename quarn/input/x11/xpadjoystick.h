#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quarn/input/inputdevice.h"
#include "quarn/input/inputevent.h"
#include "quarn/input/x11/evdevdevice.h"

namespace quarn::input {
class InputManager;
}

namespace quarn::input::x11 {

// The last report of a pad in the classic console-pad shape: a button mask,
// two 8-bit triggers and two signed 16-bit sticks with y pointing up.
struct PadRecord
{
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0;
    std::int16_t thumbLY = 0;
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};

// A console pad driven by the xpad driver: evdev events fill its record,
// each poll turns the record into 14 buttons and 6 axes, and the two motors
// rumble through force feedback.
class XpadJoystick : public Joystick
{
public:
    static constexpr int BUTTON_COUNT = 14;
    static constexpr int AXIS_COUNT = 6;
    static const std::uint16_t BUTTON_MASKS[BUTTON_COUNT];

    XpadJoystick(int padIndex, InputManager* owner, std::unique_ptr<EvdevDevice> device);
    // Reads what the device reported since the last call into the record.
    void readDevice();
    void poll() override;
    void setVibration() override;

    const PadRecord& record() const { return m_record; }
    PadRecord& record() { return m_record; }
    int padIndex() const { return m_padIndex; }

private:
    void applyEvent(const input_event& event);

    int m_padIndex;
    PadRecord m_record;
    std::vector<double> m_previousAxes = std::vector<double>(AXIS_COUNT, 0.0);
    // The buttons' flags of the last poll, kept to spare an allocation per poll.
    std::vector<std::uint8_t> m_pressed = std::vector<std::uint8_t>(BUTTON_COUNT, 0);
    // The buttons that went down since the last poll, so that a press let go
    // before the poll still shows.
    std::vector<std::uint8_t> m_wentDown = std::vector<std::uint8_t>(BUTTON_COUNT, 0);
    InputEvent m_event;
    InputManager* m_owner;
    std::unique_ptr<EvdevDevice> m_device;
    std::vector<input_event> m_events;
};

} // namespace quarn::input::x11
