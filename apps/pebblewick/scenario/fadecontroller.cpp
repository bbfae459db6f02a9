/*
 * Turns elapsed time into the overlay's alpha on each update: after 1 of 4 seconds, fading out
 * gives 0.25 and fading in 0.75.
 */
#include "apps/pebblewick/scenario/fadecontroller.h"

#include "apps/pebblewick/stage/levelservices.h"

namespace quarn::pebblewick {

void FadeController::evaluate(double, double step)
{
    advance(step);
    float alpha = 0.0f;
    // A zero duration takes the end value without dividing; the clamps hold that value when a step
    // overshoots.
    if (m_direction == Scenario::FADE_OUT)
        alpha = m_duration == 0.0f ? 1.0f : std::min(m_elapsed / m_duration, 1.0f);
    else
        alpha = m_duration == 0.0f ? 0.0f : std::max(1.0f - m_elapsed / m_duration, 0.0f);
    LevelServices* level = LevelServices::current();
    Scenario* scenario = level ? level->getScenario() : nullptr;
    if (BarController* bars = scenario ? scenario->getBarController() : nullptr)
        bars->setFadeAlpha(alpha);
    detachWhenOver();
}

} // namespace quarn::pebblewick
