/*
 * Plays a list of behaviours in turn by running a clone of one entry at a time. Each update
 * retires a finished clone, starts the next if the loop itself isn't finished, and then advances
 * it in the same call.
 */
#include "apps/pebblewick/ghorm/loopbehavior.h"

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/model/stone/stonelevel.h"

namespace quarn::pebblewick::ghorm {

LoopBehavior::LoopBehavior(Actor* owner) : Behavior(-1, 0)
{
    setOwnerId(owner ? std::int32_t(owner->getId()) : -1);
}

LoopBehavior::LoopBehavior(const LoopBehavior& other) : Behavior(other), m_behaviors(other.m_behaviors) {}

void LoopBehavior::addBehavior(actor::Behavior* behavior)
{
    if (!behavior)
        return;
    Entity* owner = stone::currentEntity(getOwnerId());
    behavior->setOwnerId(owner ? std::int32_t(owner->getId()) : -1);
    m_behaviors.emplace_back(behavior);
}

void LoopBehavior::removeBehavior(actor::Behavior* behavior)
{
    for (auto it = m_behaviors.begin(); it != m_behaviors.end(); ++it)
        if (it->get() == behavior) {
            m_behaviors.erase(it);
            return;
        }
}

void LoopBehavior::update(double time, double dt)
{
    // With two entries the index goes 0, 1, then back to 0, and only that wrap uses up an
    // iteration.
    if (m_current && m_current->isFinished()) {
        // Its stones are all let go: a behaviour finishes only without any.
        if (++m_index >= int(m_behaviors.size())) {
            m_index = 0;
            setIterations(getIterations() - 1);
        }
        m_current = nullptr;
    }
    if (!m_behaviors.empty() && !m_current && !isFinished()) {
        // The list may have shrunk since the last update, leaving the index past its end.
        if (m_index >= int(m_behaviors.size()))
            m_index = 0;
        m_current = m_behaviors[std::size_t(m_index)]->clone();
    }
    if (m_current)
        m_current->update(time, dt);
}

} // namespace quarn::pebblewick::ghorm
