/*
 * Declares an input handler that drives a menu through a plain pointer it does not own, so the
 * menu must outlive it; while suspended it ignores events.
 */
#pragma once

#include "quarn/input/inputevent.h"

namespace quarn::pebblewick {

class MenuNavigation;

// Drives a menu from raw input events.
class MenuInputHandler : public quarn::input::InputHandler
{
public:
    explicit MenuInputHandler(MenuNavigation* menu) : m_menu(menu) {}

    void handleInputEvent(const quarn::input::InputEvent& event) override;

    bool isSuspended() const { return m_suspended; }
    void setSuspended(bool suspended) { m_suspended = suspended; }

private:
    MenuNavigation* m_menu;
    bool m_suspended = false;
};

} // namespace quarn::pebblewick
