#pragma once

#include "apps/pebblewick/scenario/scenariotask.h"

namespace quarn::pebblewick {

// Restores the normal game view after a cutscene: no fade, the player's
// camera back on the level camera with its zoom, the cutscene's controllers
// and the camera target gone, no cutscene input, the player's animations
// stopped. Run at once by its callers, never queued.
class CleanUpTask : public ScenarioTask
{
public:
    explicit CleanUpTask(Scenario* scenario) : ScenarioTask(scenario, 0.0) {}

    void execute() override;
};

} // namespace quarn::pebblewick
