/*
 * Slides the menu panel towards its shown or hidden position, a fraction of the remaining way per
 * step, so it slows down as it arrives. Once near enough it disables itself and finishes the
 * change: focus for a shown menu, deactivation of the menu's stage for a hidden one.
 */
#include "apps/pebblewick/menu/showmenucontroller.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

namespace {

// 75 menu units left of the screen's edge: the panel's map bleeds out.
float shownX()
{
    if (!quarn::graphics::Display::displayCreated())
        return 0.0f;
    // The factor is 75 / 1536, so a display height of 768 gives -37.5.
    return static_cast<float>(quarn::graphics::Display::instance().height()) * -0.048828125f;
}

} // namespace

ShowMenuController::ShowMenuController(quarn::gui::Window* target, BaseMenu* menu)
    : m_target(target), m_menu(menu), m_shownPosition(shownX(), 0.0f, 0.0f, 1.0f)
{
}

void ShowMenuController::evaluate(double, double step)
{
    if (!m_target)
        return;
    const quarn::math::Vector p = m_target->getTranslation();
    const quarn::math::Vector& goal = m_showing ? m_shownPosition : m_hiddenPosition;
    const float dx = goal.x - p.x;
    const float dy = goal.y - p.y;
    const float dz = goal.z - p.z;
    // A step longer than a fifteenth of a second would carry the panel past
    // its goal: at most the whole way.
    const float factor = std::clamp(static_cast<float>(step) * m_speed, 0.0f, 1.0f);
    m_target->setTranslationXYZ(p.x + dx * factor, p.y + dy * factor, p.z + dz * factor);

    // Measured before this step's move, so the panel is at least as close as this when it stops.
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (distance >= (m_showing ? SHOWN_THRESHOLD : HIDDEN_THRESHOLD))
        return;
    // Comes first, so a call below that enables the controller again is not undone.
    setEnabled(false);
    if (m_showing) {
        if (quarn::objects::Node* cursor = quarn::gui::GuiManager::getInstance().getCursor())
            cursor->hide(false, true);
        if (m_menu)
            static_cast<Navigable*>(m_menu)->focusCurrent();
    } else if (m_menu) {
        // Waits for the end of the slide; the menu's stage stays active until then.
        if (StageManager* manager = StageManager::instance())
            manager->deactivateStage(m_menu);
    }
}

quarn::core::Controller* ShowMenuController::clone() const
{
    return new ShowMenuController(*this);
}

} // namespace quarn::pebblewick
