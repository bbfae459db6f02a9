#pragma once

#include "apps/pebblewick/model/stone/stonestate.h"

namespace quarn::pebblewick::ghorm {

// The antagonist turns angry once its stone is gone; done in one step.
class IdleAnimationState : public stone::StoneState
{
public:
    stone::StoneState* clone() const override { return new IdleAnimationState(*this); }
    bool step(double time, double dt) override;
};

} // namespace quarn::pebblewick::ghorm
