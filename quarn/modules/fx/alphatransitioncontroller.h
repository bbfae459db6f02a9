#pragma once

#include <cstdint>

#include "quarn/core/controller.h"
#include "quarn/logic/action.h"

namespace quarn::fx {

class AlphaTransitionMaterial;

// Runs an AlphaTransitionMaterial's threshold from 0 up to 1 over the first
// half of its duration and back to 0 over the second half, executes the
// middle action at the turn and the end action at the end, then detaches
// itself from the material.
class AlphaTransitionController : public quarn::core::Controller
{
public:
    enum Phase : std::int32_t { PHASE_NOT_STARTED = 0, PHASE_RISING = 1, PHASE_FALLING = 2 };

    AlphaTransitionController() = default;
    explicit AlphaTransitionController(float duration) : m_duration(duration), m_remaining(duration) {}
    AlphaTransitionController(const AlphaTransitionController& other);
    ~AlphaTransitionController() override;

    void evaluate(double time, double deltaTime) override;
    AlphaTransitionController* clone() const override;

    double getDuration() const { return m_duration; }
    double getRemaining() const { return m_remaining; }
    Phase getPhase() const { return m_phase; }
    quarn::logic::Action* getMiddleAction() const { return m_middleAction.get(); }
    void setMiddleAction(quarn::logic::Action* action) { m_middleAction = action; }
    quarn::logic::Action* getEndAction() const { return m_endAction.get(); }
    void setEndAction(quarn::logic::Action* action) { m_endAction = action; }

private:
    double m_duration = 0.0;
    double m_remaining = 0.0;
    quarn::logic::ActionRefPtr m_middleAction;
    quarn::logic::ActionRefPtr m_endAction;
    Phase m_phase = PHASE_NOT_STARTED;
};

using AlphaTransitionControllerRefPtr = quarn::core::RefPtr<AlphaTransitionController>;

} // namespace quarn::fx
