#pragma once

#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariotask.h"

namespace quarn::pebblewick {

// Fades the cutscene overlay's full-screen quad in or out over a duration.
class FadeScreenTask : public ScenarioTask
{
public:
    FadeScreenTask(Scenario* scenario, double time, Scenario::Fade direction, float duration)
        : ScenarioTask(scenario, time), m_direction(direction), m_duration(duration)
    {
    }

    void execute() override;

    Scenario::Fade getDirection() const { return m_direction; }
    float getDuration() const { return m_duration; }

private:
    Scenario::Fade m_direction;
    float m_duration;
};

} // namespace quarn::pebblewick
