#pragma once

// Registrations of the input module, for the start-up list.
namespace quarn::inputreflectors {

void reflectInput();
// The X11 and evdev back ends.
void reflectX11Input();

} // namespace quarn::inputreflectors
