#pragma once

namespace quarn::input {

class JoystickState;

// Turns a pad's state into two sticks, two triggers and fifteen buttons,
// with radial dead zones for the sticks and dead zones for the triggers.
struct JoystickMapping
{
    struct Output
    {
        double axes[6] = {};
        bool buttons[15] = {};
    };

    // The device axis of each logical axis; negative is none.
    int m_axes[6] = {0, 1, 2, 3, 4, 5};
    // Take the logical axis from the device button of that index instead.
    bool m_axisFromButton[6] = {};
    // Stick 1, stick 2, trigger axis 4, trigger axis 5.
    double m_deadZones[4] = {0.1, 0.1, 0.1, 0.1};
    int m_buttons[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

    void apply(const JoystickState& state, Output& out) const;
};

} // namespace quarn::input
