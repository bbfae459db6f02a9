#pragma once

#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/scenariotask.h"

namespace quarn::pebblewick {

// The first step of a new bubble's text: it has the bubble's release
// scheduled. A cleared scheduler keeps it, so that every line ends.
class ShowNextTokenTask : public ScenarioTask
{
public:
    ShowNextTokenTask(Scenario* scenario, Bubble* bubble);

    void execute() override;
    bool isCancelable() const override { return false; }

    Bubble* getBubble() const { return m_bubble.get(); }

private:
    BubbleRefPtr m_bubble;
};

} // namespace quarn::pebblewick
