#pragma once

#include "apps/pebblewick/model/entity.h"

namespace quarn::pebblewick {

// Keeps a crystal from being crushed or broken while the player stands on
// it, hangs on a rope or rides a rocket fixed to it: while any lock holds
// the crystal its performatable flag is false, and the flag gets back the
// value it had before the first lock when the last lock lets go. Other
// entities can be held; their state is not touched.
class PerformatablEntityLock
{
public:
    PerformatablEntityLock() = default;
    // A copy holds the same entity, as a lock of its own.
    PerformatablEntityLock(const PerformatablEntityLock& other);
    PerformatablEntityLock& operator=(const PerformatablEntityLock& other);
    virtual ~PerformatablEntityLock();

    // Lets go of the held entity and holds the new one (may be null).
    void setEntity(Entity* entity);
    Entity* getEntity() const { return m_entity.get(); }

    // How many locks hold the crystal; 0 for anything else.
    static int lockCount(const Entity* entity);

private:
    EntityRefPtr m_entity;
};

} // namespace quarn::pebblewick
