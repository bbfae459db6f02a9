#include "apps/pebblewick/actor/actorstonecontroller.h"

#include "apps/pebblewick/actor/behavior.h"

namespace quarn::pebblewick::actor {

void ActorStoneController::setControllable(quarn::core::Controllable* controllable)
{
    // The behaviour may hold the last reference.
    ActorStoneControllerRefPtr self(this);
    // A behaviour only ever picks crystals, so the stone controller's type
    // check is left out here.
    moveTo(controllable);
    if (!controllable && m_behavior) {
        Behavior* behavior = m_behavior;
        m_behavior = nullptr;
        behavior->removeStoneController(this);
    }
}

} // namespace quarn::pebblewick::actor
