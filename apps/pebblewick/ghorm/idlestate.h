#pragma once

#include "apps/pebblewick/ghorm/state.h"

namespace quarn::pebblewick::ghorm {

// Stands in the idle pose; never finished, so queued states wait behind it
// until a script replaces it.
class IdleState : public State
{
public:
    explicit IdleState(Ghorm* ghorm);
    IdleState(const IdleState& other) = default;

    void enter() override;
    State* clone() const override { return new IdleState(*this); }
};

} // namespace quarn::pebblewick::ghorm
