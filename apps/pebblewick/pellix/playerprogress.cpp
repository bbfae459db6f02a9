#include "apps/pebblewick/pellix/playerprogress.h"

#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::pellix {

class PlayerProgress::ProfileLink
{
};

PlayerProgress::PlayerProgress() : m_items(NUMBER_OF_ITEMS, 0), m_stats(NUMBER_OF_STATS, 0) {}

PlayerProgress::PlayerProgress(const PlayerProgress& other) : quarn::core::RefCounted() { copyRecord(other); }

PlayerProgress& PlayerProgress::operator=(const PlayerProgress& other)
{
    if (this != &other)
        copyRecord(other);
    return *this;
}

PlayerProgress::~PlayerProgress() { disconnect(); }

void PlayerProgress::copyRecord(const PlayerProgress& other)
{
    m_items = other.m_items;
    m_collectedEntities = other.m_collectedEntities;
    m_achievements = other.m_achievements;
    m_stats = other.m_stats;
    m_levelName = other.m_levelName;
    m_levelStart = other.m_levelStart;
    m_playTime = other.m_playTime;
    m_pauseTime = other.m_pauseTime;
    m_cheated = other.m_cheated;
}

void PlayerProgress::disconnect() {}
void PlayerProgress::addListener(ProgressListener* listener) { m_listeners.push_back(listener); }
void PlayerProgress::removeListener(ProgressListener* listener) { std::erase(m_listeners, listener); }
void PlayerProgress::collectItem(Entity* entity) { addCollectedEntity(entity); }
void PlayerProgress::startLevel(LevelServices&) {}
void PlayerProgress::restoreSavePoint(persistence::PersistentSavePoint&, LevelServices&) {}
void PlayerProgress::finishLevel(LevelServices&) {}
void PlayerProgress::connectStatistics() {}
std::string PlayerProgress::toString() const { return std::string(); }
void PlayerProgress::statisticChanged(int, int, int, persistence::PlayerProfile&) {}
persistence::PlayerProfile* PlayerProgress::getProfile() const { return m_profile.get(); }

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
