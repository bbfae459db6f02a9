#pragma once

#include <cstdint>

namespace quarn::gui {

// The GUI's process-wide modifier state, as the keyboard topic reports it.
struct ModifierKeys
{
    static bool shift;
    static bool control;
    static bool alt;
    static bool meta;

    // Key codes 303/304 are shift, 305/306 control, 307/308 alt and 309/310
    // meta (right and left); others change nothing.
    static void update(std::int32_t keyCode, bool pressed);
};

} // namespace quarn::gui
