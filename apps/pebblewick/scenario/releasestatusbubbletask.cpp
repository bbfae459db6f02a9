/*
 * Hides the director's status bubble if it is still the one this task was made for.
 */
#include "apps/pebblewick/scenario/releasestatusbubbletask.h"

#include "apps/pebblewick/scenario/scenario.h"

namespace quarn::pebblewick {

ReleaseStatusBubbleTask::ReleaseStatusBubbleTask(Scenario* scenario, Bubble* bubble)
    : ScenarioTask(scenario, 0.0), m_bubble(bubble)
{
}

void ReleaseStatusBubbleTask::execute()
{
    Scenario* scenario = m_target;
    // A task made without a bubble hides whichever one is shown.
    if (scenario && (!m_bubble || scenario->getStatusBubble() == m_bubble.get()))
        scenario->hideStatusBubble();
}

} // namespace quarn::pebblewick
