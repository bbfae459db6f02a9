#pragma once

#include <cstdint>
#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick::pellix::controllers {

// One binding of a player action to a key, a mouse button, a pad button or
// a pad axis, with the text form the settings files and the screen use.
class Control : public quarn::core::RefCounted
{
public:
    enum Kind : std::int32_t { KIND_PAD_AXIS = 0, KIND_PAD_BUTTON = 1, KIND_KEY = 2, KIND_MOUSE_BUTTON = 3 };
    enum PadAxis : std::int32_t { AXIS_LS = 0, AXIS_RS = 1, AXIS_LT = 2, AXIS_RT = 3 };
    static constexpr int PAD_BUTTON_COUNT = 15;
    static constexpr int PAD_AXIS_COUNT = 4;
    static constexpr int MOUSE_BUTTON_COUNT = 3;

    struct KeyTag {};
    struct MouseTag {};
    struct PadButtonTag {};
    struct PadAxisTag {};

    Control(KeyTag, const std::string& action, std::int32_t keyCode);
    Control(MouseTag, const std::string& action, std::int32_t mouseButton);
    Control(PadButtonTag, const std::string& action, std::int32_t padButton);
    Control(PadAxisTag, const std::string& action, std::int32_t padAxis);

    // A key-table name, then "LMB", "MMB" or "RMB", then the pad axes "LS",
    // "RS", "LT" and "RT"; anything else is a pad button, "A" when the name
    // is no button's.
    static Control* fromName(const std::string& name, const std::string& action);
    // The name fromName reads back; empty for a value without a name.
    std::wstring displayName() const;
    std::string narrowDisplayName() const;

    // The keyboard and mouse match: kind, key code and mouse button.
    bool operator==(const Control& other) const
    {
        return m_kind == other.m_kind && m_keyCode == other.m_keyCode && m_mouseButton == other.m_mouseButton;
    }

    std::int32_t getKind() const { return m_kind; }
    const std::string& getAction() const { return m_action; }
    std::int32_t getKeyCode() const { return m_keyCode; }
    std::int32_t getMouseButton() const { return m_mouseButton; }
    std::int32_t getPadButton() const { return m_padButton; }
    std::int32_t getPadAxis() const { return m_padAxis; }

    static const char* const PAD_BUTTON_NAMES[PAD_BUTTON_COUNT];
    static const char* const PAD_AXIS_NAMES[PAD_AXIS_COUNT];
    static const char* const MOUSE_BUTTON_NAMES[MOUSE_BUTTON_COUNT];

private:
    std::int32_t m_kind;
    std::string m_action;
    std::int32_t m_keyCode = 0;
    std::int32_t m_mouseButton = 0;
    std::int32_t m_padButton = 0;
    std::int32_t m_padAxis = 0;
};

using ControlRefPtr = quarn::core::RefPtr<Control>;

} // namespace quarn::pebblewick::pellix::controllers
