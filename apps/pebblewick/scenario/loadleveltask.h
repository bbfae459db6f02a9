#pragma once

#include <string>

#include "apps/pebblewick/scenario/scenariotask.h"

namespace quarn::pebblewick {

// Leaves the level for the stage named, through the level's end screen when
// it shows one; waits while further cutscenes are pending. The second name
// is kept and has no effect.
class LoadLevelTask : public ScenarioTask
{
public:
    LoadLevelTask(Scenario* scenario, double time, const std::string& levelName, const std::string& secondName);

    void execute() override;

    const std::string& getLevelName() const { return m_levelName; }
    const std::string& getSecondName() const { return m_secondName; }

private:
    std::string m_levelName;
    std::string m_secondName;
};

} // namespace quarn::pebblewick
