#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/pebblewick/model/entity.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick::persistence {
class PersistentSavePoint;
}

namespace quarn::pebblewick::pellix {

// The player's progress in one level: the items and entities collected,
// the achievements unlocked and the statistics counted during the run, and
// its times. A save point keeps a copy of it.
class PlayerProgress : public quarn::core::RefCounted
{
public:
    static constexpr int NUMBER_OF_ITEMS = 37;
    static constexpr int NUMBER_OF_STATS = 11;

    // Indexes of the statistics a run counts.
    enum Stat
    {
        STAT_BORING_STONES = 0,
        STAT_LASER_USED = 1,
        STAT_ROPE_USED = 2,
        STAT_ROCKET_USED = 3,
        STAT_TAPES = 4,
        STAT_GODS = 5,
        STAT_BONUS = 6,
        STAT_DEATHS = 7,
        STAT_CUTS = 8,
        STAT_DOTTIES = 9,
        STAT_PERFORMATOR = 10
    };

    using Flags = std::vector<std::int32_t>;
    using EntityList = std::vector<EntityRefPtr>;

    PlayerProgress();

    // Indexes outside the item flags are refused with a warning.
    void setItem(int index, bool flag);
    bool hasItem(int index) const;
    void addCollectedEntity(Entity* entity);
    // The save point gets a copy of this progress (without the entities,
    // which belong to the running level) and one item record per
    // collected entity; what it held before is replaced.
    void storeInSavePoint(persistence::PersistentSavePoint& savePoint) const;

    const Flags& getItems() const { return m_items; }
    Flags& editItems() { return m_items; }
    const EntityList& getCollectedEntities() const { return m_collectedEntities; }
    const Flags& getAchievements() const { return m_achievements; }
    Flags& editAchievements() { return m_achievements; }
    const Flags& getStats() const { return m_stats; }
    Flags& editStats() { return m_stats; }
    // 0 for an index the statistics do not reach.
    int getStat(int index) const;

    const std::string& getLevelName() const { return m_levelName; }
    void setLevelName(const std::string& name) { m_levelName = name; }
    double getPlayTime() const { return m_playTime; }
    void setPlayTime(double seconds) { m_playTime = seconds; }
    double getPauseTime() const { return m_pauseTime; }
    void setPauseTime(double seconds) { m_pauseTime = seconds; }

private:
    Flags m_items;
    EntityList m_collectedEntities;
    Flags m_achievements;
    Flags m_stats;
    std::string m_levelName;
    double m_playTime = 0.0;
    double m_pauseTime = 0.0;
};

using PlayerProgressRefPtr = quarn::core::RefPtr<PlayerProgress>;

} // namespace quarn::pebblewick::pellix
