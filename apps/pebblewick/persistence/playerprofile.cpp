/*
 * Holds what a player has achieved across levels: achievement flags, statistic counters, high
 * scores and the save point. A counter change in addStat is reported to the stat listeners; the
 * threshold listeners made by initAchievements may then call unlockAchievement, which sets the
 * flag and tells the achievement listeners. Level results go through highScoreFor, which finds,
 * moves or creates the record and leaves it with a valid checksum before it is changed. The
 * profile deletes the listeners still registered when it is destroyed.
 */
#include "apps/pebblewick/persistence/playerprofile.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

#include "apps/pebblewick/pellix/achievementlistener.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/pellix/progressstatlistener.h"
#include "apps/pebblewick/persistence/achievementstatlistener.h"
#include "apps/pebblewick/stage/stage.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::persistence {

namespace {

// Plain pointers to literals; fillBuiltinAchievements copies them into strings, so no field may be
// null.
struct BuiltinAchievement
{
    const char* id;
    const char* title;
    const char* description;
    const char* icon;
};

// A row's position is its achievement index, used by the flags and by THRESHOLDS. Inserting or
// reordering rows would make existing indices mean other achievements.
const BuiltinAchievement BUILTIN_ACHIEVEMENTS[PlayerProfile::NUMBER_OF_BUILTIN_ACHIEVEMENTS] = {
    {"STONES_FIRST", "Stone Collector", "Collect one Boring Stone.", "iconachieve01"},
    {"STONES_1000", "The Boringness Continues", "Collect one thousand Boring Stones.", "iconachieve02"},
    {"STONES_LEVEL1", "Stones No. 1", "Find every Boring Stone in the first level.", "iconachieve03"},
    {"STONES_LEVEL2", "Stones No. 2", "Find every Boring Stone in the second level.", "iconachieve04"},
    {"STONES_LEVEL3", "Stones No. 3", "Find every Boring Stone in the third level.", "iconachieve05"},
    {"STONES_LEVEL4", "Stones No. 4", "Find every Boring Stone in the fourth level.", "iconachieve06"},
    {"STONES_LEVEL5", "Stones No. 5", "Find every Boring Stone in the fifth level.", "iconachieve07"},
    {"TAPES_LEVEL", "Juke Boxing", "Collect all tapes in one level.", "iconachieve08"},
    {"TAPES_ALL", "Tape Afficionado", "Collect music for ages.", "iconachieve09"},
    {"GODS_ALL", "Saw the Creatorers", "Find every secret God disc in the game.", "iconachieve10"},
    {"LASER_50", "Mr Fizz", "Use the Laser 50 times.", "iconachieve11"},
    {"LASER_1000", "Your Cutness", "Use the Laser a thousand times.", "iconachieve12"},
    {"PAR_EXACT", "Parlicious", "Finish a level with the given number of cuts.", "iconachieve13"},
    {"PAR_UNDER", "Ueberpar", "Finish a level with less than the given number of cuts.", "iconachieve14"},
    {"PERFORMATOR_100", "Rubble Maker", "Make a lot of rubble.", "iconachieve15"},
    {"ROCKET_50", "Mr Burst", "Use the Rocket 50 times.", "iconachieve16"},
    {"ROCKET_1000", "Your Burstness", "Use the Rocket a thousand times.", "iconachieve17"},
    {"LASER_NOT_USED", "Can't Handle This", "Finish a level without using the Laser.", "iconachieve18"},
    {"ROPE_NOT_USED", "No Pull for Me, Sir!", "Finish a level without using the Claw.", "iconachieve19"},
    {"ROCKET_NOT_USED", "Fireangst", "Finish a level without using the Rocket.", "iconachieve20"},
    {"RETRO_COMPLETE", "Oldschooler", "Play every Duzovev Ezu (TM) level.", "iconachieve21"},
    {"GAME_COMPLETE", "Call Me Done!", "Complete the game.", "iconachieve22"},
    {"BONUS_ALL", "Gambler!", "Find all the machines!", "iconachieve23"},
    {"DOTTIES_SMUSH", "Pest Control", "Late revenge for clogging up my basement!", "iconachieve_tut02"},
    {"ZERO_DEATHS_TUTORIAL", "Invincible Pupil", "Don't fail on the first try, will you?", "iconachieve_tutinvinc"},
    {"ZERO_DEATHS_CLIFF", "Invincible Cliffhanger", "Be strong and never die.", "iconachieve_cliffinvinc"},
    {"ZERO_DEATHS_BRIDGE", "Invincible Runner", "Evade those stones!", "iconachieve_bridgeinvinc"},
    {"ZERO_DEATHS_PYRAMID", "Invincible Explorer", "Don't smush yourself!", "iconachieve_pyramidinvinc"},
    {"ZERO_DEATHS_INSIDE", "Invincible Ghosthunter", "Don't be afraid, be brave and stay alive!",
     "iconachieve_insideinvinc"},
    {"ZERO_DEATHS_ENDFIGHT", "Invincible Fighter", "Be brave and stay alive!", "iconachieve_endinvinc"},
};

// The leading number repeats the row's position, which is also the counter's place in m_stats.
const PlayerProfile::Statistic BUILTIN_STATISTICS[PlayerProfile::NUMBER_OF_STATS] = {
    {0, "BORING_STONES", "Extent of your Boring Stone collection"},
    {1, "LASER_USED", "Number of times the Laser sliced stuff up"},
    {2, "ROPE_USED", "Number of times the Claw pulled stuff"},
    {3, "ROCKET_USED", "Number of times the Rocket shoved stuff around"},
    {4, "TAPES", "Awesome music tapes discovered"},
    {5, "GODS", "Thou hast this many Gods"},
    {6, "BONUS", "Bonus stages reached"},
    {7, "DEATHS", "Number of buckets kicked"},
    {8, "CUTS", "Number of things sliced"},
    {9, "DOTTIES", "The Dottie murders"},
    {10, "PERFORMATOR", "Number of rubble crepitations"},
};

// Both indices are positions in the two tables above: {10, 1, 50} unlocks LASER_50 once LASER_USED
// reaches 50.
struct Threshold
{
    int achievement;
    int stat;
    int threshold;
};

// In the order of the achievements.
const Threshold THRESHOLDS[] = {
    {0, 0, 1}, {1, 0, 1000}, {8, 4, 17}, {10, 1, 50}, {11, 1, 1000},
    {14, 10, 100}, {15, 3, 50}, {16, 3, 1000}, {23, 9, 30},
};

template <class Listener> void deleteAll(std::vector<Listener*>& listeners)
{
    // In registration order; a listener registered twice is deleted once.
    std::vector<Listener*> owned;
    // The profile's list is empty before the first delete, so a listener that unregisters itself
    // in its destructor does not change the vector being walked.
    owned.swap(listeners);
    std::set<Listener*> deleted;
    for (Listener* listener : owned)
        if (deleted.insert(listener).second)
            delete listener;
}

} // namespace

namespace {

// Not owned: setCurrent neither deletes the previous profile nor takes over the new one.
PlayerProfile* g_currentProfile = nullptr;
// While this is null, save does nothing and reports nothing.
PlayerProfile::Saver g_saver = nullptr;

} // namespace

PlayerProfile* PlayerProfile::current() { return g_currentProfile; }

void PlayerProfile::setCurrent(PlayerProfile* profile) { g_currentProfile = profile; }

void PlayerProfile::setSaver(Saver saver) { g_saver = saver; }

void PlayerProfile::save()
{
    if (g_saver)
        g_saver(*this);
}

PlayerProfile::PlayerProfile() : PlayerProfile("default") {}

// The save point is created here and replaced only by another object, so the methods below use it
// without a null check.
PlayerProfile::PlayerProfile(const std::string& name)
    : m_name(name), m_savePoint(new PersistentSavePoint), m_achievementFlags(NUMBER_OF_BUILTIN_ACHIEVEMENTS, 0),
      m_stats(NUMBER_OF_STATS, 0)
{
    fillBuiltinAchievements();
}

PlayerProfile::~PlayerProfile()
{
    // Cleared before the listeners go, so current() no longer hands out this profile while their
    // destructors run.
    if (g_currentProfile == this)
        g_currentProfile = nullptr;
    deleteAll(m_achievementListeners);
    deleteAll(m_statListeners);
}

void PlayerProfile::fillBuiltinAchievements()
{
    // Built on the first call and then shared by the profiles. It is const, so a profile that adds
    // an achievement must switch to a copy of its own.
    static const std::shared_ptr<const std::vector<Achievement>> builtins = [] {
        auto list = std::make_shared<std::vector<Achievement>>();
        list->reserve(NUMBER_OF_BUILTIN_ACHIEVEMENTS);
        for (int index = 0; index < NUMBER_OF_BUILTIN_ACHIEVEMENTS; ++index) {
            const BuiltinAchievement& builtin = BUILTIN_ACHIEVEMENTS[index];
            // The stored index equals the place in the list; lookups by index depend on that.
            list->push_back({index, builtin.id, builtin.title, builtin.description, builtin.icon});
        }
        return std::shared_ptr<const std::vector<Achievement>>(std::move(list));
    }();
    m_achievements = builtins;
}

const std::vector<PlayerProfile::Statistic>& PlayerProfile::getStatistics()
{
    static const std::vector<Statistic> statistics(std::begin(BUILTIN_STATISTICS), std::end(BUILTIN_STATISTICS));
    return statistics;
}

// Sets up the threshold listeners and the translated texts. Until it has run, counters still count
// but unlock nothing by these thresholds.
void PlayerProfile::initAchievements()
{
    // A second call replaces the threshold listeners instead of doubling them.
    std::erase_if(m_statListeners, [](pellix::ProgressStatListener* listener) {
        // The type alone decides: other listeners stay registered and keep their order.
        if (!dynamic_cast<AchievementStatListener*>(listener))
            return false;
        delete listener;
        return true;
    });
    for (const Threshold& row : THRESHOLDS)
        if (static_cast<std::size_t>(row.achievement) < m_achievements->size())
            addStatListener(new AchievementStatListener(row.achievement, row.stat, row.threshold));
    // Emptied first, so texts from an earlier call do not remain beside the new ones.
    m_achievementTexts.clear();
    parseLanguageTable(ACHIEVEMENT_TEXTS, m_achievementTexts);
}

// Only grows the flags. Entries beyond the present list are kept, so an achievement added later at
// such an index takes up the flag already there.
void PlayerProfile::fitAchievementFlags()
{
    if (m_achievementFlags.size() < m_achievements->size())
        m_achievementFlags.resize(m_achievements->size(), 0);
}

bool PlayerProfile::isAchievementUnlocked(int index) const
{
    // Checked against the flags, not the achievement list, because the flags can be the shorter of
    // the two; a missing flag counts as locked.
    return index >= 0 && static_cast<std::size_t>(index) < m_achievementFlags.size() &&
           m_achievementFlags[static_cast<std::size_t>(index)] > 0;
}

// Returns true only when this call did the unlocking; an unknown index and a repeated unlock both
// give false and tell no listener.
bool PlayerProfile::unlockAchievement(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_achievements->size()) {
        QUARN_LOG(LOG_WARNING) << "No achievement of index " << index << std::endl;
        return false;
    }
    const std::string& id = (*m_achievements)[static_cast<std::size_t>(index)].id;
    if (isAchievementUnlocked(index)) {
        QUARN_LOG(LOG_INFO) << "Achievement already unlocked: " << id << std::endl;
        return false;
    }
    QUARN_LOG(LOG_INFO) << "Unlocked achievement: " << id << std::endl;
    fitAchievementFlags();
    // Set before the listeners are told, so they see the achievement as unlocked, and a nested
    // call for the same index returns early instead of telling them again.
    m_achievementFlags[static_cast<std::size_t>(index)] = 1;
    // A copy: a listener may remove itself while it is told.
    const std::vector<pellix::AchievementListener*> listeners = m_achievementListeners;
    for (pellix::AchievementListener* listener : listeners)
        listener->achievementUnlocked(index, *this);
    return true;
}

// Appends an achievement to this profile alone and returns its index. Ids are not compared with
// existing ones; for a duplicate, achievementIndex keeps finding the earlier entry.
int PlayerProfile::addScriptAchievement(const std::string& id, const std::string& title,
                                        const std::string& description, const std::string& icon)
{
    const int index = static_cast<int>(m_achievements->size());
    // Copies the list before appending, since the current one may be shared with other profiles.
    auto own = std::make_shared<std::vector<Achievement>>(*m_achievements);
    own->push_back({index, id, title, description, icon});
    m_achievements = std::move(own);
    fitAchievementFlags();
    return index;
}

// Gives -1 for an unknown id, which unlockAchievement rejects with a warning, so the result can be
// passed straight on.
int PlayerProfile::achievementIndex(const std::string& id) const
{
    for (const Achievement& achievement : *m_achievements)
        if (achievement.id == id)
            return achievement.index;
    return -1;
}

void PlayerProfile::getAchievementTexts(int index, std::wstring& title, std::wstring& description,
                                        std::string& icon) const
{
    // The outputs stay as the caller left them for a bad index, and so does the title or
    // description when the achievement has none. Callers should set them beforehand.
    if (index < 0 || static_cast<std::size_t>(index) >= m_achievements->size())
        return;
    const Achievement& achievement = (*m_achievements)[static_cast<std::size_t>(index)];
    icon = achievement.icon;
    if (!achievement.title.empty())
        title = translate(m_achievementTexts, achievement.title);
    if (!achievement.description.empty())
        description = translate(m_achievementTexts, achievement.description);
}

// Registering hands the listener to the profile, which deletes it on destruction. Null is ignored.
void PlayerProfile::addAchievementListener(pellix::AchievementListener* listener)
{
    if (listener)
        m_achievementListeners.push_back(listener);
}

// Puts the listener ahead of those already registered, so it hears of an unlock before them;
// ownership passes as in addAchievementListener.
void PlayerProfile::insertAchievementListener(pellix::AchievementListener* listener)
{
    if (listener)
        m_achievementListeners.insert(m_achievementListeners.begin(), listener);
}

// Drops all registrations of the listener without deleting it, so the caller is responsible for it
// again.
void PlayerProfile::removeAchievementListener(pellix::AchievementListener* listener)
{
    std::erase(m_achievementListeners, listener);
}

void PlayerProfile::addStatListener(pellix::ProgressStatListener* listener)
{
    if (listener)
        m_statListeners.push_back(listener);
}

// As with achievement listeners, the object is not deleted and goes back to the caller's care.
void PlayerProfile::removeStatListener(pellix::ProgressStatListener* listener)
{
    std::erase(m_statListeners, listener);
}

// Adds to a counter and tells the stat listeners, even when the value stays the same. With
// LASER_USED at 49, addStat(1, 1) reports new value 50 and old value 49, and the threshold
// listener for 50 unlocks achievement 10.
bool PlayerProfile::addStat(int index, int amount)
{
    if (index < 0 || index > MAX_INDEX) {
        QUARN_LOG(LOG_WARNING) << "No statistic of index " << index << std::endl;
        return false;
    }
    // Indices past the built-in statistics are accepted up to MAX_INDEX; the counters in between
    // start at zero.
    if (static_cast<std::size_t>(index) >= m_stats.size())
        m_stats.resize(static_cast<std::size_t>(index) + 1, 0);
    std::int32_t& counter = m_stats[static_cast<std::size_t>(index)];
    const std::int32_t oldValue = counter;
    // Counters stop at the ends of their range instead of wrapping.
    const std::int64_t sum = static_cast<std::int64_t>(oldValue) + amount;
    // The sum is formed in 64 bits, so 2147483647 plus 5 is computed correctly and then held at
    // 2147483647.
    counter = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
    // Walks a copy, so a listener may unregister itself during the call.
    const std::vector<pellix::ProgressStatListener*> listeners = m_statListeners;
    for (pellix::ProgressStatListener* listener : listeners)
        listener->statChanged(index, counter, oldValue, *this);
    return true;
}

int PlayerProfile::getStat(int index) const
{
    // A counter that was never touched reads as zero, without a warning.
    if (index < 0 || static_cast<std::size_t>(index) >= m_stats.size())
        return 0;
    return m_stats[static_cast<std::size_t>(index)];
}

// Clears flags and counters only; high scores, collected items and the save point are not touched
// here.
void PlayerProfile::resetProgress()
{
    QUARN_LOG(LOG_INFO) << "Resetting player progress" << std::endl;
    std::fill(m_achievementFlags.begin(), m_achievementFlags.end(), 0);
    const std::vector<pellix::AchievementListener*> listeners = m_achievementListeners;
    for (pellix::AchievementListener* listener : listeners)
        listener->achievementsReset();
    // Comes after the listeners were told, so in achievementsReset they can still read the old
    // counters. Stat listeners get no statChanged for this.
    std::fill(m_stats.begin(), m_stats.end(), 0);
}

void PlayerProfile::copyCollectedItemsTo(pellix::PlayerProgress& progress) const
{
    // Only adds items: one the progress already has stays, even if it is not marked here.
    for (std::size_t index = 0; index < m_collectedItems.size(); ++index)
        if (m_collectedItems[index] > 0)
            progress.setItem(static_cast<int>(index), true);
}

void PlayerProfile::setPersistentSavePoint(const pellix::PlayerProgress& progress,
                                           const quarn::math::Vector& position, const std::string& name)
{
    // Refills the existing save point instead of replacing it, so whoever holds it sees the new
    // state.
    progress.storeInSavePoint(*m_savePoint);
    m_savePoint->setName(name);
    m_savePoint->setPellixPosition(position);
}

void PlayerProfile::replacePersistentSavePoint(PersistentSavePoint* savePoint)
{
    // Null gives an empty save point, which keeps m_savePoint usable for setPersistentSavePoint.
    m_savePoint = savePoint ? savePoint : new PersistentSavePoint;
}

HighScore* PlayerProfile::findHighScore(std::uint64_t levelId)
{
    // as_const selects the const overload; without it this would call itself forever. Casting
    // const away is valid because this profile is not const here.
    return const_cast<HighScore*>(std::as_const(*this).findHighScore(levelId));
}

// Null means no record; if two shared a key, the first would be found.
const HighScore* PlayerProfile::findHighScore(std::uint64_t levelId) const
{
    for (const HighScore& record : m_highScores)
        if (record.levelId == levelId)
            return &record;
    return nullptr;
}

const HighScore* PlayerProfile::findLegacyRecord(const std::string& levelName) const
{
    // Profiles from before the hashed keys stored every level under the
    // identifier of "l" and its name's first eleven characters. That is also
    // the key of the level named by those characters case folded ("Cave2"
    // and "cave2", "insidethepyramid" and "insidethepy"): a record there
    // belongs to such a level when the game has it.
    const std::uint64_t oldId = legacyLevelLeaderboardId(levelName);
    // Zero means the old scheme had no key for the name. For a name such as "cave2" both keys are
    // equal, so the normal lookup has already covered it.
    if (oldId == 0 || oldId == levelLeaderboardId(levelName))
        return nullptr;
    // Without a stage manager the ownership check is skipped and the old record is accepted.
    if (const StageManager* stages = StageManager::instance())
        for (const StageRefPtr& stage : stages->getStages())
            if (stage && levelLeaderboardId(stage->getName()) == oldId)
                return nullptr;
    return findHighScore(oldId);
}

// Read-only counterpart of highScoreFor: it neither moves an old record to its new key nor checks
// the checksum, and gives null where that would create a record.
const HighScore* PlayerProfile::findLevelRecord(const std::string& levelName) const
{
    const HighScore* record = findHighScore(levelLeaderboardId(levelName));
    return record ? record : findLegacyRecord(levelName);
}

HighScore& PlayerProfile::highScoreFor(const std::string& levelName)
{
    const std::uint64_t id = levelLeaderboardId(levelName);
    HighScore* record = findHighScore(id);
    if (!record) {
        record = const_cast<HighScore*>(findLegacyRecord(levelName));
        if (record) {
            QUARN_LOG(LOG_INFO) << "High score of level '" << levelName << "' moves to its new key" << std::endl;
            // Must be read before the key changes, because the checksum covers levelId. Renewing
            // only a record that was valid lets a wrong checksum still reach the warning below.
            const bool valid = HighScore::hasValidChecksum(*record);
            record->levelId = id;
            if (valid)
                HighScore::renewChecksum(*record);
        }
    }
    if (!record) {
        // The worst values of a fresh record let the first merged run win on time, laser uses and
        // deaths.
        m_highScores.push_back(HighScore::fresh(id));
        return m_highScores.back();
    }
    // Only here is the level's name known to say which record was changed.
    if (!HighScore::hasValidChecksum(*record)) {
        QUARN_LOG(LOG_WARNING) << "High score of level '" << levelName << "' has a wrong checksum" << std::endl;
        // The values are kept as they are; renewing the checksum keeps the same warning from
        // coming on the next call.
        HighScore::renewChecksum(*record);
    }
    return *record;
}

// Merges a run into the level's record and returns the merged record, not the run. A record of 80
// seconds and 3 deaths merged with a run of 95 seconds and 1 death becomes 80 seconds and 1 death.
const HighScore& PlayerProfile::submitScore(const pellix::PlayerProgress& progress, const std::string& levelName)
{
    // The key, par and totals stay zero in the run; merge takes those from the stored record.
    HighScore run{};
    run.time = progress.getPlayTime();
    run.boringStones = progress.getStat(pellix::PlayerProgress::STAT_BORING_STONES);
    run.laserUses = progress.getStat(pellix::PlayerProgress::STAT_LASER_USED);
    run.deaths = progress.getStat(pellix::PlayerProgress::STAT_DEATHS);
    run.tapes = progress.getStat(pellix::PlayerProgress::STAT_TAPES);
    HighScore::renewChecksum(run);
    HighScore& record = highScoreFor(levelName);
    HighScore::merge(record, run, record);
    return record;
}

void PlayerProfile::setLaserPar(const std::string& levelName, int par)
{
    HighScore& record = highScoreFor(levelName);
    record.laserPar = par;
    // Each direct change of a field needs this, or the next highScoreFor would report a wrong
    // checksum.
    HighScore::renewChecksum(record);
}

// Stores how much the level holds, not what was collected. Called before any run, it creates the
// fresh record that submitScore later merges into.
void PlayerProfile::setLevelTotals(const std::string& levelName, int boringStones, int tapes)
{
    HighScore& record = highScoreFor(levelName);
    record.totalBoringStones = boringStones;
    record.totalTapes = tapes;
    HighScore::renewChecksum(record);
}

} // namespace quarn::pebblewick::persistence
