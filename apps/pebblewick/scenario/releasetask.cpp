/*
 * Marks its own dialogue as done and lets the scenario go on when that dialogue needs no key.
 */
#include "apps/pebblewick/scenario/releasetask.h"

#include "apps/pebblewick/scenario/scenario.h"

namespace quarn::pebblewick {

ReleaseTask::ReleaseTask(Scenario* scenario, ScenarioTask* dialogue) : ScenarioTask(scenario, 0.0), m_dialogue(dialogue)
{
}

void ReleaseTask::execute()
{
    Scenario* scenario = m_target;
    ScenarioTask* blocker = scenario ? scenario->getBlocker() : nullptr;
    if (!blocker || blocker != m_dialogue.get())
        return;
    // releaseBlocker leaves a blocker alone that is not done, so the mark comes first.
    blocker->setDone(true);
    if (blocker->isAutoRelease())
        scenario->releaseBlocker();
}

} // namespace quarn::pebblewick
