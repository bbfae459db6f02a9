#pragma once

#include "quarn/core/controller.h"
#include "quarn/logic/action.h"

namespace quarn::logic::controllers {

// Counts down with the updates of its controllable, executes its action
// once the countdown falls below zero and then detaches itself.
class TimeTriggeredActionController : public quarn::core::Controller
{
public:
    TimeTriggeredActionController(Action* action, double countdown);
    TimeTriggeredActionController(const TimeTriggeredActionController& other) = default;

    void evaluate(double time, double deltaTime) override;
    quarn::core::Controller* clone() const override;

    Action* getAction() const { return m_action.get(); }
    void setAction(Action* action) { m_action = action; }
    double getCountdown() const { return m_countdown; }
    void setCountdown(double countdown) { m_countdown = countdown; }

private:
    ActionRefPtr m_action;
    double m_countdown;
};

} // namespace quarn::logic::controllers
