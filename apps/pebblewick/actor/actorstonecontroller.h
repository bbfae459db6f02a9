#pragma once

#include "apps/pebblewick/model/stone/stonecontroller.h"

namespace quarn::pebblewick::actor {

class Behavior;

// A stone controller that belongs to a behaviour: when it leaves its stone
// it tells the behaviour, which then counts the stone as let go.
class ActorStoneController : public stone::StoneController
{
public:
    explicit ActorStoneController(Behavior* behavior = nullptr) : m_behavior(behavior) {}
    ActorStoneController(const ActorStoneController& other) = default;

    quarn::core::Controller* clone() const override { return new ActorStoneController(*this); }
    void setControllable(quarn::core::Controllable* controllable) override;

    Behavior* getBehavior() const { return m_behavior; }
    void setBehavior(Behavior* behavior) { m_behavior = behavior; }

private:
    Behavior* m_behavior;
};

using ActorStoneControllerRefPtr = quarn::core::RefPtr<ActorStoneController>;

} // namespace quarn::pebblewick::actor
