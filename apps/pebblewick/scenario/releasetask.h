#pragma once

#include "apps/pebblewick/scenario/scenariotask.h"

namespace quarn::pebblewick {

// Ends a dialogue line once its text was shown long enough: the line is
// marked done and, when it goes on by itself, the director goes on. It acts
// on its own line only: a line replaced in the meantime is no longer the
// director's blocker, and the line after it is not released early.
class ReleaseTask : public ScenarioTask
{
public:
    ReleaseTask(Scenario* scenario, ScenarioTask* dialogue);

    void execute() override;

    ScenarioTask* getDialogue() const { return m_dialogue.get(); }

private:
    ScenarioTaskRefPtr m_dialogue;
};

} // namespace quarn::pebblewick
