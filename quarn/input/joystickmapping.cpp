/*
 * Reads the raw axes and buttons of a pad into the logical layout in one pass. The order matters:
 * a shared trigger axis is split first, so that the dead zones then work on each trigger by
 * itself. Indices outside the pad's lists read as centred or not held.
 */
#include "quarn/input/joystickmapping.h"

#include <algorithm>
#include <cmath>

#include "quarn/input/inputstate.h"

namespace quarn::input {

namespace {

// BUTTON_STATE_UP counts too, so a button still reads as held in the frame of its release.
bool buttonHeld(const JoystickState& state, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < state.m_buttonStates.size() &&
           state.m_buttonStates[index] != MouseState::BUTTON_STATE_NONE;
}

double triggerDeadZone(double value, double zone)
{
    if (zone <= 0.0)
        return value;
    if (value > zone)
        return (value - zone) / (1.0 - zone);
    if (value < -zone)
        return (value + zone) / (1.0 - zone);
    return 0.0;
}

} // namespace

void JoystickMapping::apply(const JoystickState& state, Output& out) const
{
    for (int i = 0; i < 6; ++i) {
        const int d = m_axes[i];
        if (m_axisFromButton[i])
            out.axes[i] = buttonHeld(state, d) ? 1.0 : 0.0;
        else
            out.axes[i] = d >= 0 && static_cast<std::size_t>(d) < state.m_axes.size() ? state.m_axes[d] : 0.0;
    }
    // Both triggers on one device axis: the negative half is the right trigger.
    if (m_axes[4] == m_axes[5] && out.axes[4] < 0.0) {
        // A shared axis at -0.6 gives 0.6 here and 0 on axis 4.
        out.axes[5] = -out.axes[4];
        out.axes[4] = 0.0;
    } else if (m_axes[4] == m_axes[5]) {
        // Otherwise the left trigger's value would show on both.
        out.axes[5] = 0.0;
    }
    for (int k = 0; k < 2; ++k) {
        const double zone = m_deadZones[k];
        double& x = out.axes[2 * k];
        double& y = out.axes[2 * k + 1];
        const double length = std::sqrt(x * x + y * y);
        if (zone > 0.0 && length != 0.0) {
            // Capping the length brings a corner such as (1, 1) back to the unit circle, about
            // (0.71, 0.71).
            const double e = std::min(length, 1.0);
            const double scale = e > zone ? (e - zone) / (1.0 - zone) : 0.0;
            x = x / length * scale;
            y = y / length * scale;
        }
        out.axes[4 + k] = triggerDeadZone(out.axes[4 + k], m_deadZones[2 + k]);
    }
    for (int j = 0; j < 15; ++j)
        out.buttons[j] = buttonHeld(state, m_buttons[j]);
}

} // namespace quarn::input
