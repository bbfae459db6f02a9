#pragma once

#include "apps/pebblewick/model/stone/stonestate.h"

namespace quarn::pebblewick::ghorm {

// The antagonist holds up its hands over the stones; done in one step.
class HoldAnimationState : public stone::StoneState
{
public:
    stone::StoneState* clone() const override { return new HoldAnimationState(*this); }
    bool step(double time, double dt) override;
};

} // namespace quarn::pebblewick::ghorm
