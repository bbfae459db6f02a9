#pragma once

#include "quarn/logic/nodecontroller.h"

namespace quarn::pebblewick {

class Bubble;
class Scenario;

// Keeps a speech bubble beside its speaker every frame: at the speaker's
// bubble position, inside the screen (and clear of the cinema bars while a
// cutscene plays, with room for the emotion banner and, in retro levels, a
// margin), above the director's status bubble when it would overlap it;
// and aims the tail at the speaker.
class BubbleController : public quarn::logic::NodeController
{
public:
    explicit BubbleController(Bubble* bubble);
    BubbleController(const BubbleController& other) = default;
    ~BubbleController() override;

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override { return new BubbleController(*this); }

    Bubble* getBubble() const { return m_bubble; }

private:
    Bubble* m_bubble;
};

} // namespace quarn::pebblewick
