#pragma once

#include "apps/pebblewick/model/entity.h"

namespace quarn::pebblewick {

// Hung on a thrown stone: a stone that strikes the living player faster
// than 1 dazes it, shakes its camera and sounds the hit.
class ConfusePellixContactHandler : public Entity::ContactHandler
{
public:
    static constexpr float MIN_SPEED = 1.0f;

    // The owner is the stone the handler hangs on; it outlives the handler.
    ConfusePellixContactHandler(Entity* owner, double firstContactTime)
        : m_owner(owner), m_firstContactTime(firstContactTime)
    {
    }

    void handleContact(Entity* other, const Entity::ContactList& contacts) override;

    double getFirstContactTime() const { return m_firstContactTime; }

private:
    Entity* m_owner;
    double m_firstContactTime;
};

} // namespace quarn::pebblewick
