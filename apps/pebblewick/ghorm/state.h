#pragma once

#include "apps/pebblewick/actor/actorstate.h"

namespace quarn::pebblewick {
class Ghorm;
}

namespace quarn::pebblewick::ghorm {

// A state of the antagonist. States are queued, so a world backup clones
// them with the antagonist; a plain state does nothing.
class State : public ActorState
{
public:
    explicit State(Actor* ghorm, const char* name = "State") : ActorState(ghorm, name) {}
    State(const State& other) = default;

    void enter() override {}
    void leave() override {}
    void update(double, double) override {}
    // A copy for the same antagonist.
    virtual State* clone() const { return new State(*this); }

    // The copy's antagonist: clones made for a copied antagonist belong to it.
    void setActor(Actor* actor) { m_actor = actor; }
};

using StateRefPtr = quarn::core::RefPtr<State>;

} // namespace quarn::pebblewick::ghorm
