#pragma once

#include <vector>

#include "apps/pebblewick/actor/behavior.h"

namespace quarn::pebblewick {
class Actor;
}

namespace quarn::pebblewick::ghorm {

// Runs a list of behaviours one after the other, a fresh copy of each per
// pass; iterations counts the passes left after the first.
class LoopBehavior : public actor::Behavior
{
public:
    using BehaviorList = std::vector<actor::BehaviorRefPtr>;

    explicit LoopBehavior(Actor* owner);
    // The same list, from its start; no behaviour running.
    LoopBehavior(const LoopBehavior& other);

    actor::Behavior* clone() const override { return new LoopBehavior(*this); }
    void update(double time, double dt) override;

    const BehaviorList& getBehaviors() const { return m_behaviors; }
    // Gives the behaviour the loop's owner, when the level has it, and
    // appends it.
    void addBehavior(actor::Behavior* behavior);
    // Erases the first entry holding it.
    void removeBehavior(actor::Behavior* behavior);
    void clearBehaviors() { m_behaviors.clear(); }

    int getIndex() const { return m_index; }
    actor::Behavior* getCurrent() const { return m_current.get(); }

private:
    BehaviorList m_behaviors;
    int m_index = 0;
    actor::BehaviorRefPtr m_current;
};

} // namespace quarn::pebblewick::ghorm
