#pragma once

namespace quarn::pebblewick {

// What the menu input controller and handler drive of a menu stage; the
// menus implement it.
class MenuNavigation
{
public:
    enum Direction { NAVIGATE_UP = 0, NAVIGATE_DOWN = 1, NAVIGATE_LEFT = 2, NAVIGATE_RIGHT = 3 };

    virtual ~MenuNavigation() = default;
    // Moves the focus one step in the direction.
    virtual void navigate(int direction) = 0;
    virtual void back() = 0;
    // True while the player uses the mouse.
    virtual void setMouseMode(bool mouseMode) = 0;
    virtual bool isMouseMode() const = 0;
};

} // namespace quarn::pebblewick
