#include "apps/pebblewick/scenario/loadleveltask.h"

#include "apps/pebblewick/scenario/scenario.h"

namespace quarn::pebblewick {

LoadLevelTask::LoadLevelTask(Scenario* scenario, double time, const std::string& levelName,
                             const std::string& secondName)
    : ScenarioTask(scenario, time), m_levelName(levelName), m_secondName(secondName)
{
    m_runOnClear = true;
}

void LoadLevelTask::execute()
{
    Scenario* scenario = m_target;
    if (!scenario || !scenario->getPendingCutscenes().empty())
        return;
    // The level is the active one: it is the one this director belongs to
    // that goes, with its score and its end screen.
    if (ScenarioLevel* level = scenario->getLevel())
        level->changeToStage(m_levelName);
}

} // namespace quarn::pebblewick
