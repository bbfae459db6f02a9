/*
 * Turns the remaining time into a threshold for the material the controller is attached to, and
 * does nothing on other controllables. m_remaining counts down and picks the branch, while m_phase
 * lets the middle action run once per transition. The end step sets no threshold, so the material
 * keeps its last one.
 */
#include "quarn/modules/fx/alphatransitioncontroller.h"

#include "quarn/modules/fx/alphatransitionmaterial.h"

namespace quarn::fx {

AlphaTransitionController::AlphaTransitionController(const AlphaTransitionController& other)
    : Controller(other), m_duration(other.m_duration), m_remaining(other.m_remaining),
      m_middleAction(other.m_middleAction), m_endAction(other.m_endAction), m_phase(other.m_phase)
{
}

AlphaTransitionController::~AlphaTransitionController() = default;

AlphaTransitionController* AlphaTransitionController::clone() const
{
    return new AlphaTransitionController(*this);
}

void AlphaTransitionController::evaluate(double, double deltaTime)
{
    auto* material = dynamic_cast<AlphaTransitionMaterial*>(getControllable());
    if (!material)
        return;
    if (m_phase == PHASE_NOT_STARTED) {
        material->setBelow(true);
        m_phase = PHASE_RISING;
    }
    m_remaining -= deltaTime;
    const double half = m_duration / 2.0;
    // b runs from 1 at the start through 0 at the turn to -1 at the end. With a duration of 2 and
    // 1.5 left it is 0.5, so the threshold is 0.5 too.
    const double b = (m_remaining - half) / half;
    double progress;
    if (m_remaining > half) {
        progress = 1.0 - b;
    } else if (m_remaining <= 0.0) {
        if (m_endAction)
            m_endAction->execute();
        m_phase = PHASE_NOT_STARTED;
        // Leaving the material may drop its last reference to this
        // controller; stay alive until the call returns.
        quarn::core::RefPtr<AlphaTransitionController> self(this);
        material->removeController(this);
        return;
    } else {
        if (m_phase == PHASE_RISING) {
            if (m_middleAction)
                m_middleAction->execute();
            m_phase = PHASE_FALLING;
        }
        progress = b + 1.0;
    }
    material->setThreshold(static_cast<float>(progress));
}

} // namespace quarn::fx
