#pragma once

namespace quarn::pebblewick {

class Entity;

// Hears about the entities a world model adds and removes and about its
// restores.
class WorldModelListener
{
public:
    virtual ~WorldModelListener() = default;
    virtual void entityAdded(Entity*) {}
    virtual void entityRemoved(Entity*) {}
    virtual void beforeRestore() {}
    virtual void afterRestore() {}
};

} // namespace quarn::pebblewick
