/*
 * Keeps four shared modifier flags; both key codes of a pair write the same flag, which holds the
 * state reported last by either key.
 */
#include "quarn/modules/gui/input/modifierkeys.h"

namespace quarn::gui {

bool ModifierKeys::shift = false;
bool ModifierKeys::control = false;
bool ModifierKeys::alt = false;
bool ModifierKeys::meta = false;

void ModifierKeys::update(std::int32_t keyCode, bool pressed)
{
    switch (keyCode) {
    case 303: case 304: shift = pressed; break;
    case 305: case 306: control = pressed; break;
    case 307: case 308: alt = pressed; break;
    case 309: case 310: meta = pressed; break;
    default: break;
    }
}

} // namespace quarn::gui
