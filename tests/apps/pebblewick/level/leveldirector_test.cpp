// The level's director on a loaded test level (recording display of
// 1280 × 1024, no player): what the director reaches through the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/endcutscenetask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "quarn/objects/camera.h"
#include "tests/apps/pebblewick/level/leveltestsupport.h"

namespace {

using quarn::pebblewick::Scenario;
using quarn::pebblewick::ScenarioTask;
using LevelDirectorTest = quarn::pebblewick::test::LevelFixture;

class StampTask : public ScenarioTask
{
public:
    StampTask(Scenario* scenario, double time, std::vector<double>& ran) : ScenarioTask(scenario, time), m_ran(ran) {}
    void execute() override { m_ran.push_back(m_target->getLevel()->getDirectorClock()); }

private:
    std::vector<double>& m_ran;
};

// A level with no scene: the director needs none.
class EmptyLevel : public quarn::pebblewick::test::TestLevel
{
public:
    using TestLevel::TestLevel;
    void initContent() override { quarn::pebblewick::Stage::initContent(); }
};

TEST_F(LevelDirectorTest, TheDirectorWorksOnItsLevelsClockWorldAndDisplay)
{
    auto* level = new EmptyLevel("tutorial", events);
    manager->addStage(level);
    level->init();
    level->setState(quarn::pebblewick::Stage::STAGE_LOADING);
    level->loadStep();
    Scenario* director = level->getLevelScenario();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->getLevel(), static_cast<quarn::pebblewick::ScenarioLevel*>(level));

    // The player's eye view is a cutscene camera of the world.
    quarn::objects::Camera* eyes = director->findCutsceneCamera("PellixEyesCamera");
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(eyes->getName(), "PellixEyesCamera");
    EXPECT_EQ(director->findCutsceneCamera("nowhere"), nullptr);

    // Tasks run on the level's scheduler by the level's clock.
    std::vector<double> ran;
    level->setFrameTime(10.0);
    director->setScriptStart(10.0);
    director->appendTask(new StampTask(director, 0.5, ran));
    director->pollTasks();
    for (double time = 10.1; time < 10.65; time += 0.1) {
        level->setFrameTime(time);
        level->getScheduler()->update(time, 0.1);
    }
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_NEAR(ran.front(), 10.5, 1e-9);

    // A world restore clears the fade.
    director->startDark();
    EXPECT_EQ(director->getBarController()->getFadeAlpha(), 1.0f);
    level->getWorldModel()->restoreFirst();
    level->getWorldModel()->update(10.7, 0.1);
    EXPECT_EQ(director->getBarController()->getFadeAlpha(), 0.0f);

    // Without a player, freezing holds only the director; the end lets go.
    EXPECT_FLOAT_EQ(quarn::pebblewick::screenScale(), 1.0f);
    EXPECT_FLOAT_EQ(director->visibleHeight(), 1024.0f);
    director->freeze();
    EXPECT_TRUE(director->isPlaying());
    EXPECT_FLOAT_EQ(director->visibleHeight(), 1024.0f * 0.8f);
    level->setTimeFactor(0.25);
    quarn::core::RefPtr<quarn::pebblewick::EndCutsceneTask>(new quarn::pebblewick::EndCutsceneTask(director, 0.0))
        ->execute();
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(level->getTimeFactor(), 1.0);
}

// The radio key reaches the radio of the level's sound system; with no
// player, lines move no mouth and controls have no name.
TEST_F(LevelDirectorTest, TheDirectorFindsTheLevelsRadioAndNoPlayer)
{
    auto* level = new EmptyLevel("tutorial", events);
    manager->addStage(level);
    level->init();
    quarn::pebblewick::ScenarioLevel* face = level;
    EXPECT_EQ(face->getDirectorRadio(), nullptr) << "no sound system yet";
    level->initSoundSystem();
    ASSERT_NE(level->getSoundSystem(), nullptr);
    EXPECT_EQ(face->getDirectorRadio(),
              static_cast<quarn::pebblewick::RadioControl*>(level->getSoundSystem()->getRadio()));
    EXPECT_EQ(face->controlNameForAction("jump"), std::wstring());
    face->speak("pellix", "Hello");
    face->speak("ghorm", "Grr");
    face->silencePlayer();
}

} // namespace
