#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {

class Actor;

// One behaviour of an actor; at most one is current. The actor calls leave
// on the state it switches away from and enter on the new one.
class ActorState : public quarn::core::RefCounted
{
public:
    explicit ActorState(Actor* actor, const char* name = "ActorState") : m_actor(actor), m_name(name) {}
    ~ActorState() override = default;
    void finalize() override {}

    virtual bool isFinished() { return false; }
    virtual bool canEnter() { return true; }
    virtual void enter() = 0;
    virtual void leave() = 0;
    virtual void update(double time, double dt) = 0;

    Actor* getActor() const { return m_actor; }
    const char* getName() const { return m_name; }

protected:
    Actor* m_actor;
    const char* m_name;
};

using ActorStateRefPtr = quarn::core::RefPtr<ActorState>;

} // namespace quarn::pebblewick
