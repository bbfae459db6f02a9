/*
 * While the director loops, a step belonging to the loop is restamped and queued again first, so
 * execute() sees the new stamp.
 */
#include "apps/pebblewick/scenario/scenariotask.h"

#include "apps/pebblewick/scenario/scenario.h"

namespace quarn::pebblewick {

void ScenarioTask::run()
{
    Scenario* scenario = m_target;
    if (scenario && scenario->isLooping() && m_time >= scenario->getLoopBegin()) {
        m_time = scenario->getTime() - scenario->getLoopBegin() + m_time;
        scenario->appendTask(this);
    }
    execute();
}

} // namespace quarn::pebblewick
