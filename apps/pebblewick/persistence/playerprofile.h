#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/persistence/highscore.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::math {
class Vector;
}

namespace quarn::pebblewick::pellix {
class AchievementListener;
class PlayerProgress;
class ProgressStatListener;
} // namespace quarn::pebblewick::pellix

namespace quarn::pebblewick::persistence {

// What the game keeps of one player between runs: achievements and their
// unlock flags, lifetime statistics, the items ever collected, the best run
// of every level and the save point.
class PlayerProfile : public quarn::core::RefCounted
{
public:
    static constexpr int NUMBER_OF_BUILTIN_ACHIEVEMENTS = 30;
    static constexpr int NUMBER_OF_STATS = 11;
    // Indexes beyond this are refused: no file or script may make the
    // tables grow without bound.
    static constexpr int MAX_INDEX = 4096;
    static constexpr const char* ACHIEVEMENT_TEXTS = "assets/localization/achievements_languagetable.csv";

    struct Achievement
    {
        int index;
        std::string id;
        std::string title;
        std::string description;
        std::string icon;
    };

    // A lifetime statistic of the built-in table, by index.
    struct Statistic
    {
        int index;
        const char* id;
        const char* description;
    };

    using Flags = std::vector<std::int32_t>;
    using HighScoreList = std::vector<HighScore>;

    // Writes a profile where the game keeps it.
    using Saver = void (*)(PlayerProfile& profile);

    PlayerProfile();
    explicit PlayerProfile(const std::string& name);

    // The running game's profile, which the game world reports to; the
    // game's persistence component keeps it and its saver. Null without.
    static PlayerProfile* current();
    static void setCurrent(PlayerProfile* profile);
    static void setSaver(Saver saver);
    // Stores the profile through the saver; without one nothing is written.
    void save();
    ~PlayerProfile() override;
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    // Once the profile is loaded: the threshold listeners and the texts.
    void initAchievements();

    // False when the index is refused or the achievement was unlocked already.
    bool unlockAchievement(int index);
    int addScriptAchievement(const std::string& id, const std::string& title, const std::string& description,
                             const std::string& icon);
    int achievementIndex(const std::string& id) const;
    void getAchievementTexts(int index, std::wstring& title, std::wstring& description, std::string& icon) const;
    bool isAchievementUnlocked(int index) const;

    // The profile deletes the listeners still registered when it goes;
    // removing takes every occurrence out and deletes nothing.
    void addAchievementListener(pellix::AchievementListener* listener);
    // In front of every listener already there, so it hears first.
    void insertAchievementListener(pellix::AchievementListener* listener);
    void removeAchievementListener(pellix::AchievementListener* listener);
    void addStatListener(pellix::ProgressStatListener* listener);
    void removeStatListener(pellix::ProgressStatListener* listener);

    // False when the index is refused.
    bool addStat(int index, int amount);
    int getStat(int index) const;
    void resetProgress();

    void copyCollectedItemsTo(pellix::PlayerProgress& progress) const;
    void setPersistentSavePoint(const pellix::PlayerProgress& progress, const quarn::math::Vector& position,
                                const std::string& name);

    HighScore& highScoreFor(const std::string& levelName);
    // The level's record, or null, without making or moving one: the record
    // under its key, else one under the key profiles used before that
    // highScoreFor would move to it.
    const HighScore* findLevelRecord(const std::string& levelName) const;
    const HighScore& submitScore(const pellix::PlayerProgress& progress, const std::string& levelName);
    void setLaserPar(const std::string& levelName, int par);
    // The level's totals, written when the level starts.
    void setLevelTotals(const std::string& levelName, int boringStones, int tapes);

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    PersistentSavePoint* getPersistentSavePoint() const { return m_savePoint.get(); }
    // Replaces the save point; null makes a fresh empty one.
    void replacePersistentSavePoint(PersistentSavePoint* savePoint);

    const Flags& getCollectedItems() const { return m_collectedItems; }
    Flags& editCollectedItems() { return m_collectedItems; }
    const Flags& getAchievementFlags() const { return m_achievementFlags; }
    Flags& editAchievementFlags() { return m_achievementFlags; }
    const Flags& getStats() const { return m_stats; }
    Flags& editStats() { return m_stats; }
    const HighScoreList& getHighScores() const { return m_highScores; }
    HighScoreList& editHighScores() { return m_highScores; }
    const std::vector<Achievement>& getAchievements() const { return *m_achievements; }
    // The statistics that follow the achievements in the built-in table.
    static const std::vector<Statistic>& getStatistics();
    const LanguageTable& getAchievementTextTable() const { return m_achievementTexts; }
    LanguageTable& editAchievementTextTable() { return m_achievementTexts; }
    const std::vector<pellix::AchievementListener*>& getAchievementListeners() const { return m_achievementListeners; }
    const std::vector<pellix::ProgressStatListener*>& getStatListeners() const { return m_statListeners; }

    // A loaded file may hold fewer flags than there are achievements; they
    // grow with zeros to the count.
    void fitAchievementFlags();

private:
    HighScore* findHighScore(std::uint64_t levelId);
    const HighScore* findHighScore(std::uint64_t levelId) const;
    // The record under the key profiles used before, when it is the level's
    // to take: no level of the game keeps its own record under that key.
    const HighScore* findLegacyRecord(const std::string& levelName) const;

    void fillBuiltinAchievements();

    std::string m_name;
    PersistentSavePointRefPtr m_savePoint;
    Flags m_collectedItems;
    Flags m_achievementFlags;
    std::vector<pellix::AchievementListener*> m_achievementListeners;
    Flags m_stats;
    std::vector<pellix::ProgressStatListener*> m_statListeners;
    HighScoreList m_highScores;
    // Every profile starts with the same built-in list, so profiles share
    // one list built once; adding a script achievement gives the profile
    // its own copy.
    std::shared_ptr<const std::vector<Achievement>> m_achievements;
    LanguageTable m_achievementTexts;
};

using PlayerProfileRefPtr = quarn::core::RefPtr<PlayerProfile>;

} // namespace quarn::pebblewick::persistence
