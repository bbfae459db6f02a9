#pragma once

#include "quarn/logic/nodecontroller.h"
#include "quarn/math/vector.h"

namespace quarn::gui {
class Window;
}

namespace quarn::pebblewick {

class BaseMenu;

// Slides the menu panel towards its shown or its hidden position, a share of
// the remaining way each frame. Arriving shown it shows the GUI cursor and
// focuses the menu's current element; arriving hidden it asks the stage
// manager to deactivate the menu. It only ever disables itself: the menu
// sets the direction and enables it.
class ShowMenuController : public quarn::logic::NodeController
{
public:
    static constexpr float SPEED = 15.0f;
    // Pixels from the goal that count as there.
    static constexpr float SHOWN_THRESHOLD = 7.0f;
    static constexpr float HIDDEN_THRESHOLD = 2.0f;

    ShowMenuController(quarn::gui::Window* target, BaseMenu* menu);
    ShowMenuController(const ShowMenuController& other) = default;

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override;

    bool isShowing() const { return m_showing; }
    void setShowing(bool showing) { m_showing = showing; }
    float getSpeed() const { return m_speed; }
    const quarn::math::Vector& getShownPosition() const { return m_shownPosition; }
    const quarn::math::Vector& getHiddenPosition() const { return m_hiddenPosition; }
    void setHiddenPosition(const quarn::math::Vector& position) { m_hiddenPosition = position; }
    quarn::gui::Window* getTarget() const { return m_target; }

private:
    quarn::gui::Window* m_target;
    BaseMenu* m_menu;
    bool m_showing = true;
    float m_speed = SPEED;
    quarn::math::Vector m_shownPosition;
    quarn::math::Vector m_hiddenPosition{0.0f, 0.0f, 0.0f, 1.0f};
};

using ShowMenuControllerRefPtr = quarn::core::RefPtr<ShowMenuController>;

} // namespace quarn::pebblewick
