#pragma once

#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/scenariotask.h"

namespace quarn::pebblewick {

// Takes a status bubble off the screen once it was shown long enough. A
// cleared scheduler keeps it, so that no status bubble stays for good; it
// leaves alone a status bubble that replaced its own.
class ReleaseStatusBubbleTask : public ScenarioTask
{
public:
    ReleaseStatusBubbleTask(Scenario* scenario, Bubble* bubble);

    void execute() override;
    bool isCancelable() const override { return false; }

    Bubble* getBubble() const { return m_bubble.get(); }

private:
    BubbleRefPtr m_bubble;
};

} // namespace quarn::pebblewick
