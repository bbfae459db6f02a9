#pragma once

#include "apps/pebblewick/scenario/scenariotask.h"

namespace quarn::pebblewick {

// Gives control back to the player at the end of a cutscene: the player
// walks again, the bars go out, the level's clock and camera are restored,
// the cutscene stops (keeping the status bubble) and the next pending
// cutscene plays. Does nothing while the director loops.
class EndCutsceneTask : public ScenarioTask
{
public:
    EndCutsceneTask(Scenario* scenario, double time);

    void execute() override;
};

} // namespace quarn::pebblewick
