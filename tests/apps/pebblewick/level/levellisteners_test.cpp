/*
 * Follows achievements from a PlayerProfile to its listeners, and the profile from one level to
 * the next. An unlock makes the profile call its listeners: one writes a bubble into the scenario,
 * the parent ones unlock a summary achievement on the same profile, which is then announced in
 * turn. The level tests check how levels join their listeners to a profile and take them away
 * again. The continue tests check which stage starts from the save point of the current profile,
 * which must therefore be set before the manager picks a stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/pebblewick/level/bubbleachievementlistener.h"
#include "apps/pebblewick/level/parentachievementlistener.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "tests/apps/pebblewick/level/leveltestsupport.h"
#include "tests/support/logcapture.h"

namespace {

using namespace quarn::pebblewick;
using persistence::PlayerProfile;
using quarn::pebblewick::test::TestLevel;

// The profile the running game reports to, for the length of a test.
class CurrentProfile
{
public:
    explicit CurrentProfile(PlayerProfile* profile) { PlayerProfile::setCurrent(profile); }
    // Sets null and not the profile that was current before, so these objects do not nest.
    ~CurrentProfile() { PlayerProfile::setCurrent(nullptr); }
};

// Derives the texts from the id, so "A" gets "A title", "A text" and "A_icon". The returned index
// is what unlockAchievement takes.
int registerAchievement(PlayerProfile& profile, const std::string& id)
{
    return profile.addScriptAchievement(id, id + " title", id + " text", id + "_icon");
}

TEST(BubbleAchievementListener, AnnouncesUnlocksWithIconAndTitleAndResetsByTheirTextKey)
{
    quarn::core::RefPtr<PlayerProfile> profile(new PlayerProfile("player"));
    quarn::core::RefPtr<Scenario> scenario(new Scenario(nullptr));
    // The listener is handed over with new and not deleted by the test, because the profile
    // deletes its listeners.
    profile->addAchievementListener(new scenario::BubbleAchievementListener(scenario.get()));
    const int index = profile->addScriptAchievement("GODS_CLIFF", "Gods of the cliff", "Found them all", "gods");

    profile->unlockAchievement(index);
    ASSERT_EQ(scenario->calls().size(), 1u);
    // The icon name "gods" ends up inside a texture path and the title follows it; the description
    // "Found them all" is not shown.
    EXPECT_EQ(scenario->calls().back(),
              "showBubbleText(radio, Unlocked\n****[textures.menu.achievements.gods]****\n\nGods of the cliff, 2)");
    profile->unlockAchievement(index);
    EXPECT_EQ(scenario->calls().size(), 1u) << "an achievement unlocked already is not announced again";

    profile->resetProgress();
    EXPECT_EQ(scenario->calls().back(), "showBubble(radio, You're achievements are gone!, 0)");
}

TEST(ParentAchievementListener, TheSummaryUnlocksWithTheLastOfItsPartsAndIsAnnouncedToo)
{
    quarn::core::RefPtr<PlayerProfile> profile(new PlayerProfile("player"));
    quarn::core::RefPtr<Scenario> scenario(new Scenario(nullptr));
    std::vector<int> parts;
    // The parts are registered before the listener is made, since it finds them by id and a
    // missing one counts as never unlocked.
    for (const char* id : partAchievementIds(22))
        parts.push_back(registerAchievement(*profile, id));
    ASSERT_EQ(parts.size(), 5u);
    profile->addAchievementListener(new scenario::BubbleAchievementListener(scenario.get()));
    // Inserted, which puts it in front of the bubble listener, as a level does with it.
    profile->insertAchievementListener(new BonusAchievementListener(*profile));

    // In an order of their own: only the fifth completes the set.
    for (int i : {3, 0, 4, 1}) {
        profile->unlockAchievement(parts[i]);
        // The number 22 is both the key that partAchievementIds takes and the index of the summary
        // in the profile.
        EXPECT_FALSE(profile->isAchievementUnlocked(22));
    }
    // Part 2 is the one the loop left out.
    profile->unlockAchievement(parts[2]);
    EXPECT_TRUE(profile->isAchievementUnlocked(22));
    EXPECT_EQ(scenario->calls().size(), 6u) << "five parts and the summary, each announced once";
}

TEST(ParentAchievementListener, APartTheScriptsNeverRegisteredKeepsTheSummaryLocked)
{
    quarn::core::RefPtr<PlayerProfile> profile(new PlayerProfile("player"));
    const std::vector<const char*>& ids = partAchievementIds(9);
    ASSERT_EQ(ids.size(), 7u);
    std::vector<int> parts;
    // Stops one short on purpose: with seven ids, i runs from 0 to 5 and the last id stays
    // unregistered. Written as i + 1 because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i)
        parts.push_back(registerAchievement(*profile, ids[i]));
    auto* listener = new GodsAchievementListener(*profile);
    profile->addAchievementListener(listener);
    // The parts keep the order of the ids, so the unregistered last one shows up at the back, as
    // -1.
    EXPECT_EQ(listener->getParts().back(), -1);
    for (int part : parts)
        profile->unlockAchievement(part);
    // Six of seven parts are unlocked, and the -1 has to count as locked, not be passed over.
    EXPECT_FALSE(profile->isAchievementUnlocked(9));
}

using LevelProfileTest = quarn::pebblewick::test::LevelFixture;

TEST_F(LevelProfileTest, TheParentListenersJoinOncePerRunInFrontAndOnlyForTheFirstEpisode)
{
    quarn::core::RefPtr<PlayerProfile> profile(new PlayerProfile("player"));
    // Its scenario may be null because only its place in the list matters to this test.
    auto* earlier = new scenario::BubbleAchievementListener(nullptr);
    profile->addAchievementListener(earlier);

    settings().setValue("game.name", "demo");
    addLevel("demo")->initPlayerProfile(profile.get());
    // Still just the earlier listener: under this game name none is added.
    EXPECT_EQ(profile->getAchievementListeners().size(), 1u);

    settings().setValue("game.name", "episode1");
    addLevel("tutorial")->initPlayerProfile(profile.get());
    addLevel("cliff")->initPlayerProfile(profile.get());
    const std::vector<pellix::AchievementListener*>& listeners = profile->getAchievementListeners();
    // One earlier listener plus two parents. The second level of the run must not add its own
    // pair, which would make five.
    ASSERT_EQ(listeners.size(), 3u);
    EXPECT_NE(dynamic_cast<BonusAchievementListener*>(listeners[0]), nullptr);
    EXPECT_NE(dynamic_cast<GodsAchievementListener*>(listeners[1]), nullptr);
    EXPECT_EQ(listeners[2], earlier);
}

// An entity of a class the level counts for the player's totals.
class Counted : public Entity
{
public:
    // The type comes from the caller, so one class can stand for stones as well as tapes.
    explicit Counted(quarn::core::Identifier type) : Entity(AB_NEVER, RB_KEEP, BO_NONE), m_type(type) {}
    quarn::core::Identifier identifier() const override { return m_type; }
    Entity* clone() const override { return new Counted(*this); }

private:
    quarn::core::Identifier m_type;
};

TEST_F(LevelProfileTest, TheLevelsStonesAndTapesBecomeItsTotalsAndALevelWithoutAPlayerIsSkipped)
{
    quarn::core::RefPtr<PlayerProfile> profile(new PlayerProfile("player"));
    TestLevel* level = loadedLevel("cliff");
    for (int i = 0; i < 3; ++i)
        level->getWorldModel()->addEntity(new Counted(entitytypes::BORINGSTONE));
    level->getWorldModel()->addEntity(new Counted(entitytypes::TAPE));
    quarn::test::LogCapture log;
    level->initPlayerProfile(profile.get());
    const persistence::HighScore& record = profile->highScoreFor("cliff");
    // The totals come from counting entities in the world, so they are recorded even though the
    // missing player ends the rest of the setup.
    EXPECT_EQ(record.totalBoringStones, 3);
    EXPECT_EQ(record.totalTapes, 1);
    EXPECT_TRUE(log.contains("Level 'cliff' has no player"));
}

TEST_F(LevelProfileTest, TheAnnouncerLeavesTheProfileItJoinedEvenAfterAnotherBecameCurrent)
{
    quarn::core::RefPtr<PlayerProfile> first(new PlayerProfile("first"));
    quarn::core::RefPtr<PlayerProfile> second(new PlayerProfile("second"));
    // Outlives the level it came from, so after the block it may be compared but not dereferenced.
    const pellix::AchievementListener* announcer = nullptr;
    {
        CurrentProfile current(first.get());
        TestLevel* level = loadedLevel("cliff");
        announcer = level->getAchievementAnnouncer();
        ASSERT_FALSE(first->getAchievementListeners().empty());
        EXPECT_EQ(first->getAchievementListeners().back(), announcer);
        // The level joined the first profile while that was current. Switching before the
        // deactivation shows that it remembers the profile it joined and does not ask for the
        // current one when leaving.
        PlayerProfile::setCurrent(second.get());
        manager->deactivateStage(level);
        // The deactivation is only requested above and is carried out by this call.
        manager->processDeactivations();
    }
    const std::vector<pellix::AchievementListener*>& left = first->getAchievementListeners();
    EXPECT_EQ(std::find(left.begin(), left.end(), announcer), left.end())
        << "the profile would delete the level's announcer";
}

class ContinueTest : public quarn::pebblewick::test::LevelFixture
{
protected:
    // The save point names "cliff", but no such level is added, so each test decides whether it
    // exists. The menu stage goes in first and is therefore the fallback.
    void SetUp() override
    {
        LevelFixture::SetUp();
        profile = new PlayerProfile("player");
        current = std::make_unique<CurrentProfile>(profile.get());
        profile->getPersistentSavePoint()->getPlayerProgress()->setLevelName("cliff");
        settings().setValue("game.level", "continue");
        first = new Stage("menu", "");
        manager->addStage(first.get());
    }
    // The fixture goes first, so its stages are torn down while there is still a current profile.
    void TearDown() override
    {
        LevelFixture::TearDown();
        current.reset();
    }
    // Asks for exactly one entry, so a second stage queued beside the right one fails too.
    bool queued(const Stage* stage) const
    {
        const std::vector<StageRefPtr>& queue = manager->getActivationQueue();
        return queue.size() == 1 && queue.front().get() == stage;
    }

    quarn::core::RefPtr<PlayerProfile> profile;
    std::unique_ptr<CurrentProfile> current;
    StageRefPtr first;
};

TEST_F(ContinueTest, ContinueStartsTheSavePointsLevelWhichRestoresFromItOnce)
{
    TestLevel* cliff = addLevel("cliff");
    quarn::test::LogCapture log;
    manager->startDefaultStage();
    // The level wins although the menu was added before it.
    EXPECT_TRUE(queued(cliff));
    EXPECT_TRUE(log.contains("Overriding level: cliff"));
    EXPECT_EQ(cliff->getStartSavePoint(), profile->getPersistentSavePoint());

    // The profile replaces its save point before the level starts: the
    // level still holds the one it was given.
    profile->replacePersistentSavePoint(nullptr);
    ASSERT_NE(cliff->getStartSavePoint(), nullptr);
    cliff->initPlayerProfile(profile.get());
    EXPECT_EQ(cliff->getStartSavePoint(), nullptr) << "a start save point serves one start";
}

TEST_F(ContinueTest, WithoutAStageOfTheSavePointsLevelTheFirstStageStarts)
{
    addLevel("bridge");
    quarn::test::LogCapture log;
    manager->startDefaultStage();
    EXPECT_TRUE(queued(first.get()));
    // The log keeps the word "continue" because it could not be turned into a level; in the test
    // above it names "cliff".
    EXPECT_TRUE(log.contains("Overriding level: continue"));
}

} // namespace
