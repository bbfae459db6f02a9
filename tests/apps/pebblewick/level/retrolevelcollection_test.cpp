/*
 * Runs a RetroLevelCollection through init, initContent and deinit with small Lua scripts written
 * to a work directory. On init the script's initLevel declares levels and may choose the next one;
 * the collection then lists them in the stage manager, queues the chosen one and pushes a settings
 * layer named "level". The tests read the outcome from the manager's stage list and its two
 * queues, the settings layers, the kernel state and the log. Scripts and settings have to be in
 * place before init, and a queued stage changes state only when the manager processes its queue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/level/retrolevel.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/level/retrolevelcollection.h"
#include "tests/apps/pebblewick/level/leveltestsupport.h"
#include "tests/support/logcapture.h"

namespace {

using quarn::pebblewick::RetroLevel;
using quarn::pebblewick::RetroLevelCollection;
using quarn::pebblewick::Stage;
using quarn::pebblewick::StageRefPtr;

// The collection's script declares two levels, one of them twice, and
// starts the first one unless the settings name another.
class RetroLevelCollectionTest : public quarn::pebblewick::test::LevelFixture
{
protected:
    // The base fixture goes first because the script is written into its work directory and the
    // collection is added to its manager. init is left to the tests, so that they can still
    // replace the script or add stages beforehand.
    void SetUp() override
    {
        LevelFixture::SetUp();
        quarn::test::writeFile(work / "retrolevel.lua",
                               "function initLevel(retro)\n"
                               "  retro:addLevel('pong', 'pong.lua')\n"
                               "  retro:addLevel('snake', 'snake.lua')\n"
                               "  retro:addLevel('pong', 'pong2.lua')\n"
                               "  if retro.nextLevel == '' then retro.nextLevel = 'pong' end\n"
                               "end\n");
        collection = new RetroLevelCollection;
        manager->addStage(collection.get());
    }
    void TearDown() override
    {
        // Drops the fixture's own reference first, so that it does not keep the collection alive
        // while the base is torn down.
        collection = nullptr;
        LevelFixture::TearDown();
    }
    // Keeps the manager's list order, so comparing the result checks the position of a stage as
    // well as its presence.
    std::vector<std::string> stageNames() const
    {
        std::vector<std::string> names;
        for (const StageRefPtr& stage : manager->getStages())
            names.push_back(stage->getName());
        return names;
    }
    // Turns references into plain pointers that compare directly with an expected list. The result
    // owns nothing and is good only while something else holds the stages.
    std::vector<Stage*> queue(const std::vector<StageRefPtr>& stages) const
    {
        std::vector<Stage*> result;
        for (const StageRefPtr& stage : stages)
            result.push_back(stage.get());
        return result;
    }

    quarn::core::RefPtr<RetroLevelCollection> collection;
};

TEST_F(RetroLevelCollectionTest, StartsTheLevelTheSettingsOrTheScriptNameUnderALevelLayerOfItsOwn)
{
    struct Case
    {
        const char* setting;
        const char* started;
    };
    // In the first pass the setting picks snake and the script leaves that choice alone; in the
    // second the script's own choice, pong, applies.
    for (const Case& test : {Case{"snake", "snake"}, Case{"", "pong"}}) {
        settings().setValue("game.retrolevel", test.setting);
        collection->setNextLevel("");
        const std::size_t layers = settings().getLayerCount();
        collection->init();
        EXPECT_EQ(collection->getName(), "retro");
        EXPECT_EQ(manager->getStageByName("retro"), collection.get());
        EXPECT_EQ(settings().getLayerCount(), layers + 1);
        ASSERT_NE(collection->getSettingsLayer(), nullptr);
        EXPECT_EQ(settings().findLayer("level"), collection->getSettingsLayer());
        EXPECT_EQ(collection->getNextLevel(), test.started);
        RetroLevel* started = collection->findLevel(test.started);
        ASSERT_NE(started, nullptr);
        EXPECT_EQ(collection->getCurrentRetroLevel(), started);
        // The level is only queued here, since processActivations has not run, while the
        // collection itself is already active.
        EXPECT_EQ(queue(manager->getActivationQueue()), std::vector<Stage*>{started});
        EXPECT_EQ(collection->getState(), Stage::STAGE_ACTIVE);

        collection->deinit();
        EXPECT_EQ(settings().getLayerCount(), layers) << "the layer goes with the collection";
        EXPECT_EQ(collection->getSettingsLayer(), nullptr);
        // Destroys the old manager before the next one is constructed; a single assignment would
        // have both alive for a moment. The new pair starts the next pass with empty queues.
        manager = nullptr;
        manager = std::make_unique<quarn::pebblewick::StageManager>();
        collection = new RetroLevelCollection;
        manager->addStage(collection.get());
    }
}

TEST_F(RetroLevelCollectionTest, AddLevelTwiceKeepsTheFirstAndASecondStartReusesTheLevelsOfTheFirst)
{
    collection->init();
    EXPECT_EQ(stageNames(), (std::vector<std::string>{"retro", "pong", "snake"}))
        << "a name declared twice adds no second level";
    // Both pointers are kept across deinit and compared after the second init: equal addresses
    // show that the levels were reused and not built again under the same names.
    RetroLevel* pong = collection->findLevel("pong");
    RetroLevel* snake = collection->findLevel("snake");
    ASSERT_NE(pong, nullptr);
    // The script declares pong with pong.lua and later with pong2.lua, so this file name tells
    // which declaration won.
    EXPECT_EQ(pong->getScriptFilename(), "pong.lua");
    EXPECT_TRUE(pong->isRetroLevel());
    EXPECT_FALSE(pong->isStatisticsVisible());
    collection->deinit();

    // The second start declares the same levels again.
    collection->setNextLevel("snake");
    settings().setValue("game.retrolevel", "snake");
    collection->init();
    EXPECT_EQ(stageNames(), (std::vector<std::string>{"retro", "pong", "snake"}));
    EXPECT_EQ(collection->findLevel("pong"), pong);
    EXPECT_EQ(collection->findLevel("snake"), snake);
    EXPECT_EQ(collection->getCurrentRetroLevel(), snake);
    // The first init queued pong, but nothing processed that queue before deinit.
    EXPECT_EQ(queue(manager->getDeactivationQueue()).size(), 0u) << "pong was never running: nothing to stop";
    collection->deinit();
}

// The menus are listed after the collection at the start; its levels join
// the list later and must still be drawn under the menus.
TEST_F(RetroLevelCollectionTest, ItsLevelsAreListedBeforeTheStagesThatFollowIt)
{
    quarn::core::RefPtr<RetroLevel> menu(new RetroLevel("IngameMenu", "menu.lua"));
    manager->addStage(menu.get());
    collection->init();
    // The menu was added before init and still comes last, so the levels are inserted behind the
    // collection and not appended to the list.
    EXPECT_EQ(stageNames(), (std::vector<std::string>{"retro", "pong", "snake", "IngameMenu"}));
    collection->deinit();
    // Leaves retro, pong and IngameMenu. The next init has to put snake after pong, neither
    // directly behind retro nor at the end.
    manager->removeStage(collection->findLevel("snake"));
    collection->init();
    EXPECT_EQ(stageNames(), (std::vector<std::string>{"retro", "pong", "snake", "IngameMenu"}))
        << "a level taken out of the list comes back after its fellows";
    collection->deinit();
}

TEST_F(RetroLevelCollectionTest, AnUnknownNextLevelStopsTheCurrentOneAndStartsNone)
{
    quarn::test::writeFile(work / "pong.lua", "-- a retro level\n");
    collection->init();
    RetroLevel* pong = collection->getCurrentRetroLevel();
    ASSERT_NE(pong, nullptr);
    // Takes pong from queued to starting. Without this step it would not be running, and the
    // deactivation queue checked below would have nothing to hold.
    manager->processActivations();
    ASSERT_EQ(pong->getState(), Stage::STAGE_INITALIZING) << "the retro level is starting";

    collection->setNextLevel("tetris");
    quarn::test::LogCapture log;
    // Chooses the level again on a collection that is still active, without a deinit in between.
    collection->initContent();
    EXPECT_EQ(collection->getCurrentRetroLevel(), nullptr);
    EXPECT_EQ(queue(manager->getDeactivationQueue()), std::vector<Stage*>{pong});
    EXPECT_TRUE(log.contains("tetris"));
    // Lets the queued stop of pong take effect before the stages are cleared.
    manager->processDeactivations();
    manager->clearStages();
    collection->deinit();
}

// A start that names no level, as a script declaring none leaves it,
// would keep a stage running that draws nothing and takes no key: the game
// goes back to its title, or ends when it has none.
TEST_F(RetroLevelCollectionTest, AStartThatFindsNoLevelGoesBackToTheTitleOrEndsTheGame)
{
    quarn::test::writeFile(work / "retrolevel.lua", "function initLevel(retro)\nend\n");
    for (const bool withTitle : {true, false}) {
        SCOPED_TRACE(withTitle ? "with a title" : "without a title");
        // Created in both passes but listed in only one, so the manager's list alone decides
        // between going back to the title and closing the kernel.
        StageRefPtr title = new Stage(quarn::pebblewick::StageManager::TITLE_STAGE, "");
        if (withTitle)
            manager->addStage(title.get());
        quarn::pebblewick::Kernel kernel;
        quarn::pebblewick::Kernel::setInstance(&kernel);
        ASSERT_TRUE(kernel.init());
        const std::size_t layers = settings().getLayerCount();
        quarn::test::LogCapture log;

        collection->init();
        EXPECT_TRUE(log.contains("No retro level named ''"));
        EXPECT_EQ(collection->getCurrentRetroLevel(), nullptr);
        EXPECT_EQ(collection->getState(), Stage::STAGE_GOINGINACTIVE);
        EXPECT_EQ(queue(manager->getDeactivationQueue()), std::vector<Stage*>{collection.get()});
        if (withTitle) {
            EXPECT_EQ(queue(manager->getActivationQueue()), std::vector<Stage*>{title.get()});
            EXPECT_EQ(kernel.getState(), quarn::pebblewick::Kernel::KERNEL_INITIALIZED);
        } else {
            EXPECT_TRUE(manager->getActivationQueue().empty());
            EXPECT_EQ(kernel.getState(), quarn::pebblewick::Kernel::KERNEL_CLOSED);
        }
        // The test does not call deinit here: processing the queue is what makes the collection
        // inactive and takes its settings layer away.
        manager->processDeactivations();
        EXPECT_EQ(collection->getState(), Stage::STAGE_INACTIVE);
        EXPECT_EQ(settings().getLayerCount(), layers);
        // The kernel is local to this pass, so the instance pointer has to be cleared before the
        // kernel goes out of scope.
        quarn::pebblewick::Kernel::setInstance(nullptr);
        manager = std::make_unique<quarn::pebblewick::StageManager>();
        collection = new RetroLevelCollection;
        manager->addStage(collection.get());
    }
}

// The demo's own script gives the level board's retro button a level to
// start: its yard under the demo level's stage script.
TEST_F(RetroLevelCollectionTest, TheShippedScriptStartsALevelOfItsOwn)
{
    // SetUp has already written a script of this name, and copy_file would report an error for an
    // existing target without the overwrite option.
    std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "assets/scripts/retrolevel.lua",
                               work / "retrolevel.lua", std::filesystem::copy_options::overwrite_existing);
    settings().setValue("game.retrolevel", "");
    collection->init();
    EXPECT_FALSE(collection->getNextLevel().empty());
    RetroLevel* started = collection->getCurrentRetroLevel();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->getScriptFilename(), "demo01.lua");
    EXPECT_EQ(queue(manager->getActivationQueue()), std::vector<Stage*>{started});
    EXPECT_EQ(collection->getState(), Stage::STAGE_ACTIVE);
    collection->deinit();
}

TEST_F(RetroLevelCollectionTest, TheCollectionPopsItsOwnLayerAndNoOther)
{
    const std::size_t layers = settings().getLayerCount();
    collection->init();
    // Puts another layer on top of the collection's. With two layers at the start, init makes
    // three and this makes four; deinit then leaves all four, as its own is no longer the top one.
    quarn::pebblewick::settings::SettingsContainer& above = settings().pushLayer("probe");
    quarn::test::LogCapture log;
    collection->deinit();
    EXPECT_EQ(settings().getLayerCount(), layers + 2);
    EXPECT_EQ(settings().findLayer("probe"), &above) << "a layer pushed since stays";
    EXPECT_NE(settings().findLayer("level"), nullptr);
    EXPECT_TRUE(log.contains("level"));
    // Removes the two remaining layers from the top down, which brings the count back to where it
    // began.
    settings().popLayer("probe");
    settings().popLayer("level");

    // A layer popped by someone else is not touched again.
    collection->init();
    settings().popLayer("level");
    // The collection's layer is already gone, so one more pop would take a layer that belongs to
    // someone else and leave the count one below the start.
    collection->deinit();
    EXPECT_EQ(settings().getLayerCount(), layers);
    EXPECT_EQ(collection->getSettingsLayer(), nullptr);
}

} // namespace
