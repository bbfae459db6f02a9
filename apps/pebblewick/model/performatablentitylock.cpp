#include "apps/pebblewick/model/performatablentitylock.h"

#include <map>

#include "apps/pebblewick/model/crystal.h"

namespace quarn::pebblewick {

namespace {

// Locks count per crystal: with one saved flag per lock, the first of two
// locks to let go made the crystal breakable under the player while the
// other still held it.
struct Hold
{
    int count = 0;
    bool saved = false;
};

std::map<const Entity*, Hold>& holds()
{
    static std::map<const Entity*, Hold> table;
    return table;
}

void take(Entity* entity)
{
    Crystal* crystal = Entity::entityCast<Crystal>(entity);
    if (!crystal)
        return;
    Hold& hold = holds()[crystal];
    if (hold.count++ == 0) {
        hold.saved = crystal->isPerformatable();
        crystal->setPerformatable(false);
    }
}

void letGo(Entity* entity)
{
    Crystal* crystal = Entity::entityCast<Crystal>(entity);
    if (!crystal)
        return;
    const auto found = holds().find(crystal);
    if (found == holds().end())
        return;
    if (--found->second.count == 0) {
        crystal->setPerformatable(found->second.saved);
        holds().erase(found);
    }
}

} // namespace

PerformatablEntityLock::PerformatablEntityLock(const PerformatablEntityLock& other) { setEntity(other.m_entity.get()); }

PerformatablEntityLock& PerformatablEntityLock::operator=(const PerformatablEntityLock& other)
{
    if (this != &other)
        setEntity(other.m_entity.get());
    return *this;
}

PerformatablEntityLock::~PerformatablEntityLock() { setEntity(nullptr); }

void PerformatablEntityLock::setEntity(Entity* entity)
{
    // The new one is taken first, so that switching to the entity already
    // held never lets its count reach 0 in between.
    EntityRefPtr previous = m_entity;
    take(entity);
    m_entity = entity;
    letGo(previous.get());
}

int PerformatablEntityLock::lockCount(const Entity* entity)
{
    const auto found = holds().find(entity);
    return found == holds().end() ? 0 : found->second.count;
}

} // namespace quarn::pebblewick
