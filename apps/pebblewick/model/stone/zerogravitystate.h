#pragma once

#include "apps/pebblewick/model/stone/stonestate.h"

namespace quarn::pebblewick::stone {

// Holds the stone against gravity; never ends by itself.
class ZeroGravityState : public StoneState
{
public:
    StoneState* clone() const override { return new ZeroGravityState(*this); }
    bool step(double time, double dt) override;
};

} // namespace quarn::pebblewick::stone
