#pragma once

#include <string>

namespace quarn::pebblewick::pellix::controllers {

class InputController;

// Replaces every action name in angle brackets by its bound control in
// single quotes: the user's "controls.txt" first, then the settings; the
// pad's binding while the player uses the pad. A "<" without its ">" is
// kept as written.
std::wstring expandControlNames(const std::wstring& text);
// The same with the device given: the pad's bindings when padInUse.
std::wstring expandControlNames(const std::wstring& text, bool padInUse);

// The input controller of the active level's player; null without one.
InputController* activeInputController();

} // namespace quarn::pebblewick::pellix::controllers
