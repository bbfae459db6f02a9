#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {

class Entity;
class Trigger;

namespace trigger {

// A test and an action a trigger runs for an entity. Counted, so that a
// trigger's pass keeps a handler alive while it runs even when the handler
// takes itself or its trigger out of the world.
class TriggerHandler : public quarn::core::RefCounted
{
public:
    ~TriggerHandler() override = default;
    virtual bool canTrigger(Trigger*, Entity*) { return true; }
    virtual void trigger(Trigger* trigger, Entity* entity) = 0;
};

using TriggerHandlerRefPtr = quarn::core::RefPtr<TriggerHandler>;

} // namespace trigger

} // namespace quarn::pebblewick
