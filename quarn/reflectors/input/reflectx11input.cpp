/*
 * Registers the X11 and pad input managers as default-constructible kinds of InputManager.
 * reflectInput calls this last, once InputManager itself is described.
 */
#include "quarn/input/x11/padinputmanager.h"
#include "quarn/input/x11/x11inputmanager.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/input/inputreflectors.h"

namespace quarn::inputreflectors {

void reflectX11Input()
{
    using quarn::input::InputManager;
    using namespace quarn::input::x11;
    using quarn::reflect::Reflector;
    Reflector<X11InputManager>("quarn::input::x11::X11InputManager").base<InputManager>().constructor<>();
    // Derives from X11InputManager, so it follows that class; PadInputManager below derives from
    // InputManager directly.
    Reflector<X11PadInputManager>("quarn::input::x11::X11PadInputManager").base<X11InputManager>().constructor<>();
    Reflector<PadInputManager>("quarn::input::x11::PadInputManager").base<InputManager>().constructor<>();
}

} // namespace quarn::inputreflectors
