/*
 * Keeps the record of one run (items, entities, statistics, achievements, play time) and turns it
 * into unlocked achievements and save points. A pickup enters through collectItem, which sets the
 * item and raises a statistic on the profile, not on the run. The profile reports the change to
 * ProfileLink, statisticChanged applies the difference to the run's own count, and the stat
 * listeners then test that count against the level's record. startLevel clears the record and
 * restoreSavePoint replaces it; both connect to the profile before play goes on. finishLevel adds
 * up the time and awards what can only be judged at the end.
 */
#include "apps/pebblewick/pellix/playerprogress.h"

#include <algorithm>
#include <array>
#include <climits>
#include <sstream>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/achievementlistener.h"
#include "apps/pebblewick/persistence/highscore.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::pellix {

namespace {

using persistence::HighScore;
using persistence::PlayerProfile;

// Achievements the run unlocks.
constexpr int ACHIEVEMENT_ALL_TAPES = 7;
constexpr int ACHIEVEMENT_LASER_PAR = 12;
constexpr int ACHIEVEMENT_UNDER_LASER_PAR = 13;
constexpr int ACHIEVEMENT_NO_LASER = 17;
constexpr int ACHIEVEMENT_NO_ROPE = 18;
constexpr int ACHIEVEMENT_NO_ROCKET = 19;
constexpr int ACHIEVEMENT_FIRST_LEVEL = 20;
constexpr int ACHIEVEMENT_LAST_LEVEL = 21;
// First of six consecutive numbers: the index in DEATHLESS_LEVELS is added, so 24 to 29 are taken.
constexpr int ACHIEVEMENT_FIRST_DEATHLESS = 24;

// The story's levels in playing order, the last one the closing level; the
// k-th sets the level item FIRST_LEVEL + k when finished.
const std::array<const char*, 7> STORY_LEVELS = {"01bcliff", "02bridge", "03quarry", "04pyramid",
                                                 "05inside", "06summit", "07outro"};
// The levels that reward finishing without dying, in achievement order.
const std::array<const char*, 6> DEATHLESS_LEVELS = {"01bcliff", "02bridge", "03quarry",
                                                     "04pyramid", "05inside", "06summit"};
// The levels that reward collecting all their boring stones, achievements 2 to 6.
const std::array<const char*, 5> STONE_LEVELS = {"01tutorial", "01bcliff", "02bridge", "04pyramid", "05inside"};
constexpr int ACHIEVEMENT_FIRST_STONES = 2;

// Finds a level by the id of its name rather than by the text, and gives -1 for a level outside
// the table. Callers must test for that before adding the result to a base number.
template <std::size_t N> int levelIndex(const std::array<const char*, N>& table, std::uint64_t id)
{
    for (std::size_t k = 0; k < N; ++k)
        if (persistence::levelLeaderboardId(table[k]) == id)
            return static_cast<int>(k);
    return -1;
}

// The profile's record of the level, without making one.
const HighScore* levelRecord(const PlayerProfile& profile, const std::string& levelName)
{
    const std::uint64_t id = persistence::levelLeaderboardId(levelName);
    for (const HighScore& record : profile.getHighScores())
        if (record.levelId == id)
            return &record;
    return nullptr;
}

// Looks up the record of the level now running. levelName is an output: it is filled as soon as a
// level exists, even if the profile then has no record of it, and left alone otherwise.
const HighScore* activeLevelRecord(const PlayerProfile& profile, std::string& levelName)
{
    LevelServices* level = LevelServices::current();
    if (!level)
        return nullptr;
    levelName = level->getLevelName();
    return levelRecord(profile, levelName);
}

// Widens char by char without decoding, so the text must be plain ASCII. The callers pass only
// markup and digits; translated words come from translate, which needs no widening.
std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Shows the stone count and awards the level's full set. newValue is the run's count, because
// statisticChanged calls this with m_stats and not with the profile's total.
class BoringStoneStatListener : public ProgressStatListener
{
public:
    void statChanged(int index, int newValue, int, PlayerProfile& profile) override
    {
        if (index != PlayerProgress::STAT_BORING_STONES)
            return;
        std::string levelName;
        const HighScore* record = activeLevelRecord(profile, levelName);
        if (!record)
            return;
        // A record was found, so a level is running and LevelServices::current() can be used below
        // without another null test.
        const int total = record->totalBoringStones;
        // A full-screen picture of the overlay keeps the radio quiet.
        Scenario* scenario = LevelServices::current()->getScenario();
        if (scenario && !scenario->isQuadOverlayShown()) {
            const std::wstring text =
                widen("****[textures.bubbleimages.bubblestone]****\n\n     *" + std::to_string(newValue) + " ") +
                translate(scenario->getLanguageTable(), "of") + widen(" " + std::to_string(total) + "*");
            scenario->showBubbleText("radio", text, 2.5f);
        }
        // A total of 0 means there is nothing to complete; without the first test a count of 0
        // would match it.
        if (total > 0 && newValue == total) {
            // The position in the table picks the achievement: "04pyramid" is at 3, so it unlocks
            // 2 + 3 = 5. Levels outside the table show the bubble but award nothing.
            const int k = levelIndex(STONE_LEVELS, persistence::levelLeaderboardId(levelName));
            if (k >= 0)
                profile.unlockAchievement(ACHIEVEMENT_FIRST_STONES + k);
        }
    }
};

// Awards the tapes as soon as the run's count reaches the level's total; finishLevel makes the
// same test once more at the end.
class TapeStatListener : public ProgressStatListener
{
public:
    void statChanged(int index, int newValue, int, PlayerProfile& profile) override
    {
        if (index != PlayerProgress::STAT_TAPES)
            return;
        std::string levelName;
        const HighScore* record = activeLevelRecord(profile, levelName);
        if (record && record->totalTapes > 0 && newValue == record->totalTapes)
            profile.unlockAchievement(ACHIEVEMENT_ALL_TAPES);
    }
};

} // namespace

// Connects a progress to the profile: the profile's achievements and
// statistic changes are mirrored into the run.
class PlayerProgress::ProfileLink : public PlayerProgress::ProgressListener,
                                    public AchievementListener,
                                    public ProgressStatListener
{
public:
    explicit ProfileLink(PlayerProgress& progress) : m_progress(progress) {}

    // Nothing to mirror: setItem itself writes the item to the profile.
    void itemChanged(int, bool) override {}
    void achievementUnlocked(int index, PlayerProfile&) override { m_progress.m_achievements.push_back(index); }
    void achievementsReset() override { m_progress.m_achievements.clear(); }
    void statChanged(int index, int newValue, int oldValue, PlayerProfile& profile) override
    {
        // Both values are the profile's; statisticChanged uses only their difference.
        m_progress.statisticChanged(index, newValue, oldValue, profile);
    }

private:
    // A plain reference is enough, since the progress owns this link and destroys it in
    // disconnect.
    PlayerProgress& m_progress;
};

PlayerProgress::PlayerProgress() : m_items(NUMBER_OF_ITEMS, 0), m_stats(NUMBER_OF_STATS, 0) {}

// The base is default-constructed on purpose, so the copy starts with a reference count of its own
// instead of taking over the other's.
PlayerProgress::PlayerProgress(const PlayerProgress& other) : quarn::core::RefCounted() { copyRecord(other); }

// Replaces the record but keeps this object's listeners and profile connection, which lets
// restoreSavePoint load a stored run into a progress already in use.
PlayerProgress& PlayerProgress::operator=(const PlayerProgress& other)
{
    if (this != &other)
        copyRecord(other);
    return *this;
}

// The profile was given a plain pointer to the link, so it has to be withdrawn before the link
// dies with this object.
PlayerProgress::~PlayerProgress() { disconnect(); }

// Copies the run's data only. Listeners, the profile, the link and m_connected stay out: a copy
// that shared them would look connected without being registered anywhere. A new data field must
// be added here, or it is lost in save points.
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

void PlayerProgress::disconnect()
{
    // Unregister first, then destroy the link, and let go of the profile last, as it is needed for
    // the unregistering. Clearing m_connected allows connectStatistics to run again.
    if (m_profileLink && m_profile) {
        m_profile->removeAchievementListener(m_profileLink.get());
        m_profile->removeStatListener(m_profileLink.get());
    }
    m_profileLink.reset();
    m_statListeners.clear();
    m_profile = nullptr;
    m_connected = false;
}

persistence::PlayerProfile* PlayerProgress::getProfile() const
{
    // A progress that is not connected, such as a fresh copy, falls back to the current profile.
    // The result can still be null.
    return m_profile ? m_profile.get() : PlayerProfile::current();
}

void PlayerProgress::setItem(int index, bool flag)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size()) {
        QUARN_LOG(LOG_WARNING) << "No item of index " << index << std::endl;
        return;
    }
    m_items[static_cast<std::size_t>(index)] = flag ? 1 : 0;
    // The profile remembers every item ever seen, locked again or not.
    if (PlayerProfile* profile = getProfile()) {
        PlayerProfile::Flags& collected = profile->editCollectedItems();
        // The index was checked against m_items, not against the profile's list, which may be
        // shorter and is grown here.
        if (collected.size() <= static_cast<std::size_t>(index))
            collected.resize(static_cast<std::size_t>(index) + 1, 0);
        collected[static_cast<std::size_t>(index)] = 1;
    }
    // A copy: a listener may remove itself while it is told.
    const std::vector<ProgressListener*> listeners = m_listeners;
    // A listener added during this loop first hears of the next change.
    for (ProgressListener* listener : listeners)
        listener->itemChanged(index, flag);
}

// The list does not own its listeners and does not look for duplicates: one added twice is told
// twice, and a single removeListener drops both entries.
void PlayerProgress::addListener(ProgressListener* listener)
{
    if (listener)
        m_listeners.push_back(listener);
}

void PlayerProgress::removeListener(ProgressListener* listener) { std::erase(m_listeners, listener); }

bool PlayerProgress::hasItem(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_items.size() &&
           m_items[static_cast<std::size_t>(index)] > 0;
}

void PlayerProgress::addCollectedEntity(Entity* entity)
{
    // The reference keeps the entity alive after it has left the world, so storeInSavePoint can
    // still read its position and identifier.
    if (entity)
        m_collectedEntities.emplace_back(entity);
}

// An index out of range reads as 0, the same as a statistic that never changed.
int PlayerProgress::getStat(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_stats.size())
        return 0;
    return m_stats[static_cast<std::size_t>(index)];
}

// Splits the run in two: collected entities become records of position and identifier, and
// everything else goes into a copy of this progress. The run itself is unchanged.
void PlayerProgress::storeInSavePoint(persistence::PersistentSavePoint& savePoint) const
{
    persistence::PersistentSavePoint::ItemList records;
    records.reserve(m_collectedEntities.size());
    for (const EntityRefPtr& entity : m_collectedEntities)
        records.push_back(persistence::PersistentSavePoint::makeItemRecord(
            persistence::PersistentSavePoint::entityPosition(*entity), entity->identifier()));
    PlayerProgressRefPtr copy(new PlayerProgress(*this));
    // The copy must not hold live entities, which would keep objects of the old level alive; the
    // records stand in for them.
    copy->m_collectedEntities.clear();
    savePoint.setPlayerProgress(copy.get());
    savePoint.editItems().swap(records);
}

void PlayerProgress::collectItem(Entity* entity)
{
    if (!entity)
        return;
    addCollectedEntity(entity);
    QUARN_LOG(LOG_INFO) << "Collected item " << entity->getName() << std::endl;
    int index = -1;
    // An entity whose name is no known item still counts as collected, but sets no flag and no
    // statistic.
    if (!Items::fromName(entity->getName(), index))
        return;
    setItem(index, true);
    PlayerProfile* profile = getProfile();
    if (!profile)
        return;
    // Only the profile's statistic is raised here. The run's own count follows through
    // ProfileLink, so adding to m_stats as well would count the pickup twice.
    if (index >= Items::FIRST_TAPE && index <= Items::LAST_CREDITED_TAPE)
        profile->addStat(STAT_TAPES, 1);
    else if (index == Items::BORINGSTONE)
        profile->addStat(STAT_BORING_STONES, 1);
}

void PlayerProgress::startLevel(LevelServices& level)
{
    m_playTime = 0.0;
    // Play time is measured from this point on the level's clock: a start at 12 s and a finish at
    // 95 s add 83 s.
    m_levelStart = level.getLevelTime();
    m_levelName = level.isRetroLevel() ? std::string("retro") : level.getLevelName();
    m_collectedEntities.clear();
    m_achievements.clear();
    std::fill(m_items.begin(), m_items.end(), 0);
    std::fill(m_stats.begin(), m_stats.end(), 0);
    connectStatistics();
    PlayerProfile* profile = getProfile();
    if (!profile)
        return;
    // Must follow the clearing of m_items above, which would otherwise wipe what the profile puts
    // in.
    profile->copyCollectedItemsTo(*this);
    // Continue goes back to the story: a retro run, which names its progress
    // "retro", must not take the place of the story's save point.
    if (!level.isRetroLevel()) {
        quarn::math::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
        WorldModel* world = level.getWorldModel();
        // A dynamic_cast of null gives null, so this one test covers a missing world, a missing
        // player and one that is no Actor. The position then stays at the origin.
        if (auto* player = dynamic_cast<Actor*>(world ? world->getPellix() : nullptr))
            position = player->getResetPosition();
        // Comes after the items are filled in, so that the stored progress contains them.
        profile->setPersistentSavePoint(*this, position, "levelStart");
    }
    profile->save();
}

void PlayerProgress::restoreSavePoint(persistence::PersistentSavePoint& savePoint, LevelServices& level)
{
    WorldModel* world = level.getWorldModel();
    if (auto* player = dynamic_cast<Actor*>(world ? world->getPellix() : nullptr))
        if (ActorCharacterController* character = player->getCharacterController())
            character->warp(savePoint.getPellixPosition());
    // Overwrites the whole record, including m_levelStart and m_pauseTime; the next two lines must
    // therefore stay below it.
    if (const PlayerProgress* stored = savePoint.getPlayerProgress())
        *this = *stored;
    // The stored start belongs to an earlier level clock. With 300 s of stored play time, a
    // restore at 5 s and a finish at 65 s give 300 + 60 = 360 s.
    m_levelStart = level.getLevelTime();
    m_pauseTime = 0.0;
    connectStatistics();
    if (world)
        savePoint.removeCollectedItems(*world, *this);
    // "levelStart" is the name startLevel gives its own save point; returning to that one does not
    // start the radio.
    if (savePoint.getName() != "levelStart")
        if (soundsystem::SoundSystem* sound = soundsystem::SoundSystem::current())
            if (soundsystem::Radio* radio = sound->getRadio())
                radio->play();
}

void PlayerProgress::finishLevel(LevelServices& level)
{
    const double now = level.getLevelTime();
    m_playTime += now - m_levelStart;
    // Moves the start forward so that a second call does not add the same stretch again.
    m_levelStart = now;
    const std::string levelName = level.getLevelName();
    const std::uint64_t id = persistence::levelLeaderboardId(levelName);
    PlayerProfile* profile = getProfile();
    // "03quarry" is at index 2 and sets the item FIRST_LEVEL + 2. This part needs no record, and
    // the item is set even without a profile.
    const int story = levelIndex(STORY_LEVELS, id);
    if (story >= 0) {
        if (profile && story == 0)
            profile->unlockAchievement(ACHIEVEMENT_FIRST_LEVEL);
        if (profile && story == static_cast<int>(STORY_LEVELS.size()) - 1)
            profile->unlockAchievement(ACHIEVEMENT_LAST_LEVEL);
        setItem(Items::FIRST_LEVEL + story, true);
    }
    const HighScore* record = profile ? levelRecord(*profile, levelName) : nullptr;
    // A non-null record implies a profile, so profile is used below without a test.
    if (record && !level.isRetroLevel()) {
        const int laser = getStat(STAT_LASER_USED);
        if (laser == 0)
            profile->unlockAchievement(ACHIEVEMENT_NO_LASER);
        if (getStat(STAT_ROPE_USED) == 0)
            profile->unlockAchievement(ACHIEVEMENT_NO_ROPE);
        if (getStat(STAT_ROCKET_USED) == 0)
            profile->unlockAchievement(ACHIEVEMENT_NO_ROCKET);
        if (getStat(STAT_DEATHS) == 0) {
            const int k = levelIndex(DEATHLESS_LEVELS, id);
            if (k >= 0)
                profile->unlockAchievement(ACHIEVEMENT_FIRST_DEATHLESS + k);
        }
        // A par of 0 means the level has none; without this test a run with no laser would match
        // it. With a par of 5, 5 uses unlock the par achievement and 0 to 4 the one for staying
        // under it, so a run without laser earns two.
        if (record->laserPar > 0) {
            if (laser == record->laserPar)
                profile->unlockAchievement(ACHIEVEMENT_LASER_PAR);
            else if (laser < record->laserPar)
                profile->unlockAchievement(ACHIEVEMENT_UNDER_LASER_PAR);
        }
        if (record->totalTapes > 0 && record->totalTapes == getStat(STAT_TAPES))
            profile->unlockAchievement(ACHIEVEMENT_ALL_TAPES);
    }
    QUARN_LOG(LOG_INFO) << toString();
}

void PlayerProgress::connectStatistics()
{
    // Makes repeated calls harmless: startLevel and restoreSavePoint both call this, and a second
    // registration would count each change twice.
    if (m_connected)
        return;
    m_statListeners.push_back(std::make_unique<BoringStoneStatListener>());
    m_statListeners.push_back(std::make_unique<TapeStatListener>());
    if (PlayerProfile* profile = PlayerProfile::current()) {
        m_profile = profile;
        m_profileLink = std::make_unique<ProfileLink>(*this);
        profile->addAchievementListener(m_profileLink.get());
        profile->addStatListener(m_profileLink.get());
    }
    m_connected = true;
}

// Carries a change of the profile's total over to the run. If the profile goes from 40 to 42 while
// the run stands at 3, the run becomes 5.
void PlayerProgress::statisticChanged(int index, int newValue, int oldValue, PlayerProfile& profile)
{
    if (index < 0 || index > MAX_STAT_INDEX) {
        QUARN_LOG(LOG_WARNING) << "No statistic of index " << index << std::endl;
        return;
    }
    const std::size_t at = static_cast<std::size_t>(index);
    if (m_stats.size() <= at)
        m_stats.resize(at + 1, 0);
    const std::int32_t before = m_stats[at];
    // Computed in 64 bits because the difference of two ints, or its sum with the old count, may
    // not fit in 32; the result is then clamped back into range.
    const std::int64_t after = std::int64_t(before) + (std::int64_t(newValue) - std::int64_t(oldValue));
    m_stats[at] = static_cast<std::int32_t>(std::clamp<std::int64_t>(after, INT32_MIN, INT32_MAX));
    // The new count is stored before the listeners run, so they and getStat agree on it.
    for (const auto& listener : m_statListeners)
        listener->statChanged(index, m_stats[at], before, profile);
}

std::string PlayerProgress::toString() const
{
    std::ostringstream text;
    text << " time    : " << formatTime(m_playTime) << "\n"
         << " c_items : " << m_collectedEntities.size() << "\n"
         << " tapes   : " << getStat(STAT_TAPES) << "\n"
         << " stones  : " << getStat(STAT_BORING_STONES) << "\n"
         << " cuts    : " << getStat(STAT_CUTS) << "\n"
         << " deaths  : " << getStat(STAT_DEATHS) << "\n"
         << " laser   : " << getStat(STAT_LASER_USED) << "\n"
         << " rope    : " << getStat(STAT_ROPE_USED) << "\n"
         << " rocket  : " << getStat(STAT_ROCKET_USED) << "\n";
    return text.str();
}

} // namespace quarn::pebblewick::pellix
