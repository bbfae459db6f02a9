#include "apps/pebblewick/ghorm/ghorm.h"

namespace quarn::pebblewick {

Ghorm::Ghorm() = default;

Ghorm::Ghorm(const Ghorm& other) : Actor(other), m_curseBubbleEnabled(other.m_curseBubbleEnabled) {}

Ghorm::~Ghorm() = default;

Entity* Ghorm::clone() const { return new Ghorm(*this); }

void Ghorm::addToWorld(LevelServices* stage) { Actor::addToWorld(stage); }

void Ghorm::removeFromWorld(LevelServices* stage) { Actor::removeFromWorld(stage); }

void Ghorm::update(double time, double dt) { Actor::update(time, dt); }

void Ghorm::jumpToPortal(std::int32_t) {}

void Ghorm::enableCurseBubble(bool on) { m_curseBubbleEnabled = on; }

void Ghorm::removeAllAndAdd(ActorState* state)
{
    clearStates();
    switchState(state);
}

void Ghorm::addBehavior(actor::Behavior*) {}

void Ghorm::removeBehavior(actor::Behavior* behavior)
{
    for (auto it = m_behaviors.begin(); it != m_behaviors.end(); ++it)
        if (it->get() == behavior) {
            m_behaviors.erase(it);
            return;
        }
}

void Ghorm::clearBehaviors() { m_behaviors.clear(); }

ghorm::GhormAnimationController* Ghorm::getGhormAnimationController() const { return nullptr; }

} // namespace quarn::pebblewick
