/*
 * Subtracts each time step from the countdown and, once it is negative, queues the action and
 * leaves the controllable.
 */
#include "quarn/logic/controllers/timetriggeredactioncontroller.h"

namespace quarn::logic::controllers {

TimeTriggeredActionController::TimeTriggeredActionController(Action* action, double countdown)
    : m_action(action), m_countdown(countdown)
{
}

void TimeTriggeredActionController::evaluate(double, double deltaTime)
{
    m_countdown -= deltaTime;
    // Exactly zero still waits: a countdown of 1.0 with steps of 0.5 fires on the third
    // evaluation, at -0.5.
    if (m_countdown >= 0.0)
        return;
    if (m_action)
        m_action->execute();
    // Detaching drops the controllable's reference; ours keeps this alive
    // until the call returns.
    if (quarn::core::Controllable* controllable = getControllable()) {
        quarn::core::ControllerRefPtr self(this);
        controllable->removeController(this);
    }
}

quarn::core::Controller* TimeTriggeredActionController::clone() const
{
    return new TimeTriggeredActionController(*this);
}

} // namespace quarn::logic::controllers
