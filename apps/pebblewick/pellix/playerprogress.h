#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/progressstatlistener.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {
class LevelServices;
}

namespace quarn::pebblewick::persistence {
class PersistentSavePoint;
class PlayerProfile;
} // namespace quarn::pebblewick::persistence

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

    // Statistics of higher indexes are not mirrored: the list must not
    // grow without bound whatever index the profile reports.
    static constexpr int MAX_STAT_INDEX = 4096;

    // Told of every change of an item flag.
    class ProgressListener
    {
    public:
        virtual ~ProgressListener() = default;
        virtual void itemChanged(int index, bool flag) = 0;
    };

    using Flags = std::vector<std::int32_t>;
    using EntityList = std::vector<EntityRefPtr>;

    PlayerProgress();
    // Copies the record of the run; the copy is not connected and has no
    // listeners.
    PlayerProgress(const PlayerProgress& other);
    // Takes the other's record and keeps its own listeners and connection.
    PlayerProgress& operator=(const PlayerProgress& other);
    ~PlayerProgress() override;

    // Indexes outside the item flags are refused with a warning.
    void setItem(int index, bool flag);
    bool hasItem(int index) const;
    void lockItem(Items::Unlockable item) { setItem(item, false); }
    void unlockItem(Items::Unlockable item) { setItem(item, true); }
    void addListener(ProgressListener* listener);
    void removeListener(ProgressListener* listener);
    void addCollectedEntity(Entity* entity);
    // Records a picked-up entity and sets the item its name is the key of.
    void collectItem(Entity* entity);

    // ---- the level's run ----
    void startLevel(LevelServices& level);
    void restoreSavePoint(persistence::PersistentSavePoint& savePoint, LevelServices& level);
    void finishLevel(LevelServices& level);
    // Attaches the statistic listeners and the profile link once.
    void connectStatistics();
    bool isConnected() const { return m_connected; }
    // The statistics the run has counted, one line each.
    std::string toString() const;
    // The profile's statistic index moved from oldValue to newValue.
    void statisticChanged(int index, int newValue, int oldValue, persistence::PlayerProfile& profile);
    // The profile this progress reports to: the one it connected to, else
    // the current one (null without).
    persistence::PlayerProfile* getProfile() const;
    const std::vector<ProgressListener*>& getListeners() const { return m_listeners; }
    std::size_t getStatListenerCount() const { return m_statListeners.size(); }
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
    double getLevelStart() const { return m_levelStart; }
    void setLevelStart(double time) { m_levelStart = time; }
    bool getCheated() const { return m_cheated; }
    void setCheated(bool cheated) { m_cheated = cheated; }

private:
    class ProfileLink;

    void copyRecord(const PlayerProgress& other);
    void disconnect();

    Flags m_items;
    EntityList m_collectedEntities;
    Flags m_achievements;
    std::vector<ProgressListener*> m_listeners;
    Flags m_stats;
    std::vector<std::unique_ptr<ProgressStatListener>> m_statListeners;
    std::string m_levelName;
    double m_levelStart = 0.0;
    double m_playTime = 0.0;
    double m_pauseTime = 0.0;
    bool m_connected = false;
    bool m_cheated = false;
    std::unique_ptr<ProfileLink> m_profileLink;
    quarn::core::RefPtr<persistence::PlayerProfile> m_profile;
};

using PlayerProgressRefPtr = quarn::core::RefPtr<PlayerProgress>;
// What the player's animation controller listens with: the item half of a
// progress listener.
using ItemListener = PlayerProgress::ProgressListener;

} // namespace quarn::pebblewick::pellix
