/*
 * Turns binding names into Control objects and back through fixed name tables. fromName tries the
 * tables in turn and picks the constructor for the kind it finds; narrowDisplayName uses that kind
 * to choose the table and number to read, and displayName widens its result.
 */
#include "apps/pebblewick/pellix/controllers/control.h"

#include "quarn/input/keytable.h"

namespace quarn::pebblewick::pellix::controllers {

// The position in each table is the stored button or axis number, so reordering entries changes
// what existing numbers mean.
const char* const Control::PAD_BUTTON_NAMES[PAD_BUTTON_COUNT] = {
    "A", "B", "X", "Y", "LB", "RB", "BACK", "START", "LSB", "RSB", "UP", "DOWN", "LEFT", "RIGHT", "GUIDE"};
// Must keep the order of the PadAxis enumerators.
const char* const Control::PAD_AXIS_NAMES[PAD_AXIS_COUNT] = {"LS", "RS", "LT", "RT"};
const char* const Control::MOUSE_BUTTON_NAMES[MOUSE_BUTTON_COUNT] = {"LMB", "MMB", "RMB"};

namespace {

// Exact, case-sensitive match; -1 when the name is absent.
template <std::size_t N>
int indexOf(const char* const (&names)[N], const std::string& name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<int>(i);
    return -1;
}

template <std::size_t N>
const char* nameAt(const char* const (&names)[N], std::int32_t index)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : "";
}

} // namespace

// The tag tells apart four constructors that otherwise take the same arguments. The numbers of the
// other kinds stay 0, which operator== relies on.
Control::Control(KeyTag, const std::string& action, std::int32_t keyCode)
    : m_kind(KIND_KEY), m_action(action), m_keyCode(keyCode)
{
}

Control::Control(MouseTag, const std::string& action, std::int32_t mouseButton)
    : m_kind(KIND_MOUSE_BUTTON), m_action(action), m_mouseButton(mouseButton)
{
}

Control::Control(PadButtonTag, const std::string& action, std::int32_t padButton)
    : m_kind(KIND_PAD_BUTTON), m_action(action), m_padButton(padButton)
{
}

Control::Control(PadAxisTag, const std::string& action, std::int32_t padAxis)
    : m_kind(KIND_PAD_AXIS), m_action(action), m_padAxis(padAxis)
{
}

Control* Control::fromName(const std::string& name, const std::string& action)
{
    // Code 0 counts as not found. Keys are asked first, so a name that the key table shares with a
    // pad button becomes a key.
    if (const int code = quarn::input::keyCodeFromName(name.c_str()))
        return new Control(KeyTag{}, action, code);
    if (const int button = indexOf(MOUSE_BUTTON_NAMES, name); button >= 0)
        return new Control(MouseTag{}, action, button);
    if (const int axis = indexOf(PAD_AXIS_NAMES, name); axis >= 0)
        return new Control(PadAxisTag{}, action, axis);
    // A name in no table still binds something the player can see and change.
    const int button = indexOf(PAD_BUTTON_NAMES, name);
    // "RB" gives 5; an unknown name gives -1 and so becomes 0, the "A" button.
    return new Control(PadButtonTag{}, action, button < 0 ? 0 : button);
}

std::string Control::narrowDisplayName() const
{
    switch (m_kind) {
    case KIND_KEY: {
        const char* name = quarn::input::keyName(m_keyCode);
        // A std::string must not be built from a null pointer.
        return name ? name : "";
    }
    case KIND_MOUSE_BUTTON: return nameAt(MOUSE_BUTTON_NAMES, m_mouseButton);
    case KIND_PAD_BUTTON: return nameAt(PAD_BUTTON_NAMES, m_padButton);
    case KIND_PAD_AXIS: return nameAt(PAD_AXIS_NAMES, m_padAxis);
    default: return {};
    }
}

std::wstring Control::displayName() const
{
    const std::string name = narrowDisplayName();
    // Widens character by character, which suits plain ASCII names.
    return std::wstring(name.begin(), name.end());
}

} // namespace quarn::pebblewick::pellix::controllers
