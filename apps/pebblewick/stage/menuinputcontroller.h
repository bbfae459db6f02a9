#pragma once

#include "apps/pebblewick/stage/baseinputcontroller.h"
#include "quarn/input/inputevent.h"

namespace quarn::pebblewick {

class MenuNavigation;

// Drives a menu from keyboard, mouse and pad messages.
class MenuInputController : public BaseInputController, public quarn::input::InputHandler
{
public:
    explicit MenuInputController(MenuNavigation* menu);

    void handleMessage(quarn::logic::message::Message* message) override;
    void handleInputEvent(const quarn::input::InputEvent&) override {}

    bool isSuspended() const { return m_suspended; }
    void setSuspended(bool suspended) { m_suspended = suspended; }

    // A left button press or release of the first generic mouse, as if the
    // player had clicked.
    static void simulateMouseButton(bool pressed);

private:
    void handleJoystick(quarn::logic::message::Message& message, const std::string& type);

    MenuNavigation* m_menu;
    float m_lastMouseX = 0.0f;
    float m_lastMouseY = 0.0f;
    bool m_stickHeld = false;
    bool m_suspended = false;
};

} // namespace quarn::pebblewick
