#include "apps/pebblewick/pellix/playerprogress.h"

#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::pellix {

PlayerProgress::PlayerProgress() : m_items(NUMBER_OF_ITEMS, 0), m_stats(NUMBER_OF_STATS, 0) {}

void PlayerProgress::setItem(int index, bool flag)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size()) {
        QUARN_LOG(LOG_WARNING) << "No item of index " << index << std::endl;
        return;
    }
    m_items[static_cast<std::size_t>(index)] = flag ? 1 : 0;
}

bool PlayerProgress::hasItem(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_items.size() &&
           m_items[static_cast<std::size_t>(index)] > 0;
}

void PlayerProgress::addCollectedEntity(Entity* entity)
{
    if (entity)
        m_collectedEntities.emplace_back(entity);
}

int PlayerProgress::getStat(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_stats.size())
        return 0;
    return m_stats[static_cast<std::size_t>(index)];
}

void PlayerProgress::storeInSavePoint(persistence::PersistentSavePoint& savePoint) const
{
    persistence::PersistentSavePoint::ItemList records;
    records.reserve(m_collectedEntities.size());
    for (const EntityRefPtr& entity : m_collectedEntities)
        records.push_back(persistence::PersistentSavePoint::makeItemRecord(
            persistence::PersistentSavePoint::entityPosition(*entity), entity->identifier()));
    PlayerProgressRefPtr copy(new PlayerProgress(*this));
    copy->m_collectedEntities.clear();
    savePoint.setPlayerProgress(copy.get());
    savePoint.editItems().swap(records);
}

} // namespace quarn::pebblewick::pellix
