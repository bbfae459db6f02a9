#pragma once

#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/walkinputstrategy.h"

namespace quarn::pebblewick::pellix {

// The free camera's and free fly's input: the rope control, held, makes
// forward movement four times as fast; any other tool returns to walking.
class FreeMovementInputStrategy : public walkstate::WalkInputStrategy
{
public:
    static constexpr float FAST = 4.0f;

    using WalkInputStrategy::WalkInputStrategy;

    void releaseTool(bool, bool rope, bool) override
    {
        if (rope)
            m_speedFactor = 1.0f;
    }

    void pressTool(bool, bool rope, bool) override
    {
        if (rope) {
            m_speedFactor = FAST;
            return;
        }
        if (Pellix* owner = player())
            owner->switchToState(Pellix::STATE_WALK);
    }

    void jumpHeld() override {}

    float m_speedFactor = 1.0f;
};

} // namespace quarn::pebblewick::pellix
