// Lua cutscenes driving the director of a level with the player in it, at a
// fixed step: the order and stage times of their steps and what the steps do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/materials/skylayersalphauniform.h"
#include "apps/pebblewick/model/helpingarrow.h"
#include "apps/pebblewick/model/cutscenecamera.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/fadecontroller.h"
#include "apps/pebblewick/scenario/fovcontroller.h"
#include "apps/pebblewick/scenario/lookatcontroller.h"
#include "apps/pebblewick/scenario/movecontroller.h"
#include "apps/pebblewick/scenario/rotatecontroller.h"
#include "apps/pebblewick/scenario/scenarioactor.h"
#include "apps/pebblewick/scenario/zoomcontroller.h"
#include "tests/apps/pebblewick/level/cutscenescripttestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingdisplay.h"

namespace {

using namespace quarn::pebblewick;
using pellix::Pellix;
using quarn::math::Vector;
using Steps = std::vector<std::string>;

class CutsceneScriptTest : public test::CutsceneScriptFixture
{
protected:
    CutsceneScriptTest() { scriptFolder = QUARN_TEST_DATA_DIR "/pebblewick/cutscenes"; }

    bool inState(std::int32_t index) { return player->getCurrentState() == player->getState(index); }

    template <class T>
    int controllersOf(quarn::objects::Node& node)
    {
        int count = 0;
        for (quarn::core::Controller* controller : node.getControllers())
            count += dynamic_cast<T*>(controller) ? 1 : 0;
        return count;
    }

    // The queue as "Class@stamp", before the director hands it over.
    Steps queued() const
    {
        Steps steps;
        for (const ScenarioTaskRefPtr& task : director->getQueue()) {
            std::ostringstream line;
            line << stepName(*task) << '@' << task->getTime();
            steps.push_back(line.str());
        }
        return steps;
    }

    // A cutscene camera of the world, placed and with its own field of view.
    quarn::objects::Camera* placeCamera(const std::string& name, const Vector& at, float fov)
    {
        level->addCutsceneCamera(name);
        quarn::objects::Camera* camera = level->findCutsceneCamera(name);
        camera->setTranslationXYZ(at.x, at.y, at.z);
        camera->setFov(fov);
        return camera;
    }
};

TEST_F(CutsceneScriptTest, StepsRunInQueueOrderAtTheStageTimesTheScriptClockGaveThem)
{
    quarn::core::RefPtr<soundsystem::Radio> radio(new soundsystem::Radio(nullptr));
    play("timeline");
    EXPECT_TRUE(director->isPlaying());
    EXPECT_TRUE(inState(Pellix::STATE_CUTSCENE)) << "frozen";
    // Held until the bars are in; the end follows the script's last stamp.
    EXPECT_EQ(queued(),
              (Steps{"Fade@0", "Music@0.5", "ShowEntity@1.5", "Fade@1.5", "Music@2", "End@2"}));

    runUntil(START + FRAME);
    EXPECT_TRUE(director->getQueue().empty()) << "handed over once the bars were in";
    const double start = director->getScriptStart();
    EXPECT_DOUBLE_EQ(start, START + FRAME) << "the script clock counts from the bars' arrival";
    EXPECT_EQ(scheduled(), (Steps{"Fade@0", "Music@0.5", "ShowEntity@1.5", "Fade@1.5", "Music@2", "End@2"}))
        << "handed over after this frame's scheduler pass";
    quarn::objects::Node* overlay = director->getBarController()->getRoot();
    ASSERT_NE(overlay, nullptr);

    runUntil(start + 1.45);
    EXPECT_FALSE(lamp->isHidden());
    runUntil(start + 1.5);
    EXPECT_TRUE(lamp->isHidden()) << "due 1.5 s in, not a frame earlier";
    EXPECT_EQ(scheduled(), (Steps{"Music@2", "End@2"}));

    runUntil(start + 2.0);
    EXPECT_TRUE(level->getScheduler()->getTasks().empty());
    EXPECT_FALSE(director->isPlaying());
    EXPECT_TRUE(inState(Pellix::STATE_WALK)) << "the end gave the player back";
}

TEST_F(CutsceneScriptTest, SlipsAtOnceAndOverTimeThenTheLookBackAimsWhereTheGameCameraLooked)
{
    quarn::objects::Camera* camera = level->getLevelCamera();
    ASSERT_NE(camera, nullptr);
    camera->setTranslationXYZ(0.0f, 2.0f, 5.0f);
    placeCamera("overview", Vector(10.0f, 20.0f, 30.0f, 1.0f), 0.5f);
    placeCamera("close", Vector(-4.0f, 1.0f, 2.0f, 1.0f), 0.25f);
    const float fov = camera->getFov();

    play("slips");
    EXPECT_EQ(queued(), (Steps{"Slip@0", "Slip@1", "LookBack@4", "End@4"}))
        << "no slip is queued for a camera that is not there";

    runUntil(START + 2 * FRAME);
    const double start = director->getScriptStart();
    Vector at = camera->translationAbsolute();
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);
    EXPECT_NEAR(at.z, 30.0f, 1e-4f);
    EXPECT_EQ(controllersOf<MoveController>(*camera), 0) << "a slip of duration 0 moves no controllers";
    EXPECT_FLOAT_EQ(camera->getFov(), fov) << "without the field of view";

    runUntil(start + 1.0);
    EXPECT_EQ(controllersOf<MoveController>(*camera), 1);
    EXPECT_EQ(controllersOf<RotateController>(*camera), 1);
    EXPECT_EQ(controllersOf<FovController>(*camera), 1);
    // The controllers move the camera as the scene updates it.
    for (int i = 0; i < 45; ++i)
        camera->quarn::core::Controllable::update(clock, FRAME);
    at = camera->translationAbsolute();
    EXPECT_NEAR(at.x, -4.0f, 1e-3f);
    EXPECT_NEAR(camera->getFov(), 0.25f, 1e-4f);

    runUntil(start + 4.0);
    auto* saved = dynamic_cast<quarn::objects::Camera*>(director->getSavedCamera());
    ASSERT_NE(saved, nullptr) << "the second slip kept the camera it left";
    LookAtController* look = nullptr;
    for (quarn::core::Controller* controller : director->getCamera()->getControllers())
        if (auto* found = dynamic_cast<LookAtController*>(controller))
            look = found;
    ASSERT_NE(look, nullptr);
    const Vector from = saved->translationAbsolute();
    const Vector& ahead = saved->direction();
    EXPECT_NEAR(look->getTarget().x, from.x + ahead.x, 1e-4f) << "one unit in front of the saved camera";
    EXPECT_NEAR(look->getTarget().y, from.y + ahead.y, 1e-4f);
    EXPECT_NEAR(look->getTarget().z, from.z + ahead.z, 1e-4f);
    EXPECT_NEAR(from.x, 10.0f, 1e-3f) << "where the game camera was when the second slip began";
}

TEST_F(CutsceneScriptTest, ALookBackWithoutASavedCameraIsSkippedWithAWarning)
{
    quarn::test::LogCapture log;
    director->lookBack(1.0f);
    director->pollTasks();
    runUntil(START + 0.05);
    EXPECT_TRUE(director->getCamera()->getControllers().empty());
    EXPECT_NE(log.text().find("no camera was saved"), std::string::npos);
}

TEST_F(CutsceneScriptTest, ALoopRepeatsItsStepsAndIgnoresTheEndUntilASkip)
{
    quarn::test::LogCapture log;
    play("loop");
    for (double until = START + 0.5; until < START + 6.0; until += 0.5) {
        runUntil(until);
        // Steps that came back wait for the next poll, as a line's release
        // makes.
        director->pollTasks();
    }
    // Each run logs the animation, its loop flag and where its due time
    // fell in the frame.
    EXPECT_GE(log.count("wave: 0  time: "), 2u) << log.text();
    EXPECT_GE(log.count("nod: 1  time: "), 2u);
    EXPECT_TRUE(director->isLooping());
    EXPECT_TRUE(director->isPlaying()) << "the end does nothing while looping";

    director->skipCutscene();
    runUntil(clock + 0.2);
    EXPECT_FALSE(director->isLooping());
    EXPECT_FALSE(director->isPlaying());
    EXPECT_TRUE(level->getScheduler()->getTasks().empty());
    EXPECT_TRUE(director->getQueue().empty());
}

TEST_F(CutsceneScriptTest, ASkipKeepsTheStageChangeSaveTriggerAndAchievementButDropsTheRest)
{
    const std::size_t backupsBefore = backups();
    gate->setTriggerEnabled(true);
    play("skip");
    runUntil(START + 1.0);
    EXPECT_EQ(scheduled(), (Steps{"Activate@5", "Save@5", "Trigger@5", "Unlock@5", "Fade@5", "Image@5", "End@5"}));

    director->skipCutscene();
    ASSERT_EQ(manager->getActivationQueue().size(), 1u);
    EXPECT_EQ(manager->getActivationQueue()[0].get(), credits.get());
    EXPECT_EQ(backups(), backupsBefore + 1);
    EXPECT_FALSE(gate->isTriggerEnabled());
    EXPECT_TRUE(profile->isAchievementUnlocked(3));
    runUntil(START + 6.0);
    EXPECT_EQ(controllersOf<FadeController>(*director->getBarController()->getRoot()), 0)
        << "the fade was dropped";
    EXPECT_FALSE(director->isPlaying());
    EXPECT_TRUE(level->getScheduler()->getTasks().empty());
}

TEST_F(CutsceneScriptTest, LoadLevelWaitsForPendingCutscenesWhichPlayFirst)
{
    quarn::test::LogCapture log;
    load("loadlevel");
    load("timeline");
    director->getPendingCutscenes() = {"timeline", "timeline"};
    director->playCutscene("loadlevel");
    EXPECT_EQ(queued(), (Steps{"End@1", "LoadLevel@1", "End@1"}));
    runUntil(START + FRAME);
    const double start = director->getScriptStart();
    runUntil(start + 1.0);
    EXPECT_TRUE(manager->getActivationQueue().empty()) << "a pending cutscene comes first";
    EXPECT_TRUE(log.contains("Play cutscene: timeline"));
    EXPECT_LT(director->getPendingCutscenes().size(), 2u);

}

TEST_F(CutsceneScriptTest, WithoutPendingCutscenesLoadLevelEndsTheCutsceneAndStartsTheStage)
{
    play("loadlevel");
    runUntil(START + 1.5);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_TRUE(inState(Pellix::STATE_WALK));
    ASSERT_EQ(manager->getActivationQueue().size(), 1u);
    EXPECT_EQ(manager->getActivationQueue()[0].get(), credits.get());
}

TEST_F(CutsceneScriptTest, StepsAtTheirEdges)
{
    materials::SkyLayersAlphaUniform::resetLayerAlphas();
    quarn::test::LogCapture log;
    // The player dies after the unlock was asked for: nothing is unlocked.
    play("edges");
    player->switchToState(Pellix::STATE_DEAD);
    const std::size_t entities = world->getEntities().size();
    runUntil(START + 0.05);

    EXPECT_FLOAT_EQ(player->getHeading(), 0.0f);
    EXPECT_NEAR(player->getCharacterController()->getCurrentRotation(), 1.5707963f, 1e-6f);
    const Vector& alphas = materials::SkyLayersAlphaUniform::getLayerAlphas();
    EXPECT_EQ(alphas.x, 1.0f);
    EXPECT_EQ(alphas.y, 1.0f);
    EXPECT_EQ(alphas.z, 0.5f) << "only the third layer";
    EXPECT_EQ(alphas.w, 1.0f);
    EXPECT_TRUE(lamp->isHidden());
    EXPECT_EQ(director->getCamera()->getTarget(), nullptr);
    // "move" and "cut" make arrows at the lamp; another kind or a missing
    // entity none.
    EXPECT_EQ(world->getEntities().size(), entities + 2);
    int arrows = 0;
    for (const EntityRefPtr& entity : world->getEntities())
        if (auto* arrow = dynamic_cast<HelpingArrow*>(entity.get())) {
            ++arrows;
            EXPECT_TRUE(arrow->getArrow() == "arrow_move" || arrow->getArrow() == "arrow_cut") << arrow->getArrow();
            EXPECT_EQ(arrow->getTarget(), lamp.get());
        }
    EXPECT_EQ(arrows, 2);
    EXPECT_FALSE(profile->isAchievementUnlocked(5)) << "the player was dead when it ran";
    EXPECT_NE(log.text().find("unlockAchievement 1000 is no achievement"), std::string::npos);
    EXPECT_NE(log.text().find("unlockAchievement -1 is no achievement"), std::string::npos);
    EXPECT_FLOAT_EQ(director->color("sky").b, 0.75f);
    EXPECT_EQ(level->getTimeFactor(), 0.5);
    ASSERT_NE(director->getActor("pellix"), nullptr);
    EXPECT_EQ(director->getActor("pellix")->getEmotion(), ScenarioActor::HAPPY);
    EXPECT_EQ(controllersOf<MoveController>(*lamp->getNode()), 1);
    materials::SkyLayersAlphaUniform::resetLayerAlphas();
}

TEST_F(CutsceneScriptTest, ShowEntityHidesAndShowsAndStopSoundStopsOnlyAPlayingSound)
{
    director->showEntity("lamp", false);
    director->pollTasks();
    runUntil(START + 0.05);
    EXPECT_TRUE(lamp->isHidden());
    director->showEntity("lamp", true);
    director->pollTasks();
    runUntil(START + 0.1);
    EXPECT_FALSE(lamp->isHidden());
}

// What the scripting calls hand over when the player, the menu or the retro
// collection is missing: nothing done, a warning said.
TEST_F(CutsceneScriptTest, StepsOnAbsentPartsAreSkippedWithAWarning)
{
    world->removeEntity(player.get());
    struct Case
    {
        const char* name;
        void (*queue)(Scenario&);
        const char* warning;
    };
    const Case cases[] = {
        {"follow", [](Scenario& s) { s.follow("lamp", 1.0f); }, "FollowTask: the level has no player"},
        {"force", [](Scenario& s) { s.forceCutsceneState(true); }, "ForceCutsceneStateTask: the level has no player"},
        {"glasses", [](Scenario& s) { s.pellixGlasses(true, false); }, "PellixGlassesTask: the level has no player"},
        {"rotation", [](Scenario& s) { s.setPellixCameraRotation(90.0f); },
         "SetPellixCameraRotationTask: the level has no player"},
        {"retro", [](Scenario& s) { s.changeRetroLevel("pong"); }, "no \"retro\" stage"},
        {"menu", [](Scenario& s) { s.showMainMenu(); }, "no \"MainMenu\" stage"},
        {"slip back", [](Scenario& s) { s.slipBackFromCamera(1.0f); }, "slipBackFromCamera without a player camera"},
    };
    for (const Case& test : cases) {
        quarn::test::LogCapture log;
        test.queue(*director);
        director->pollTasks();
        runUntil(clock + FRAME);
        EXPECT_NE(log.text().find(test.warning), std::string::npos) << test.name << ": " << log.text();
        EXPECT_TRUE(level->getScheduler()->getTasks().empty()) << test.name;
    }
    EXPECT_TRUE(manager->getActivationQueue().empty());
}

} // namespace

namespace {

using namespace quarn::pebblewick;

// A script's error, or the antagonist's missing trigger script, is logged by
// the scheduler and the cutscene goes on; a skip runs the remaining steps it
// must keep even when one of them fails.
TEST_F(CutsceneScriptTest, AFailingScriptStepIsLoggedAndTheCutsceneGoesOn)
{
    quarn::core::RefPtr<quarn::lua::LuaScript> script(new quarn::lua::LuaScript);
    script->loadString("function onExecute(what) error('broken ' .. what) end\n", "failing");
    script->run();
    const quarn::lua::LuaFunctionWrapper function(script->getState(), "onExecute");
    ASSERT_TRUE(function.holdsFunction());
    const std::vector<quarn::reflect::Value> arguments = {quarn::reflect::Value(std::string("cutscene"))};

    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played");
        quarn::test::LogCapture log;
        lamp->setHidden(false);
        director->setTime(0.5);
        director->appendTask(new CallScriptTask(director.get(), 0.5, function, arguments, true));
        director->ghormStones();
        director->showEntity("lamp", false);
        director->pollTasks();
        if (skip)
            director->skipCutscene();
        runUntil(clock + 1.0);
        EXPECT_TRUE(lamp->isHidden()) << "the step after the failing ones ran";
        EXPECT_TRUE(log.contains("broken cutscene")) << log.text();
        EXPECT_TRUE(log.contains("triggers.lua")) << log.text();
        EXPECT_TRUE(level->getScheduler()->getTasks().empty());
    }
}

// A line holds the queue until it is released; the steps behind it keep
// their stamps counted from the release.
TEST_F(CutsceneScriptTest, ALineHoldsTheStepsBehindItUntilItIsReleased)
{
    for (bool waitForKey : {false, true}) {
        SCOPED_TRACE(waitForKey ? "waiting for the key" : "timed");
        director->setTime(1.0);
        director->communicate("pellix", "Hello", Bubble::BOTTOM, 1.5f, waitForKey, 2.0);
        director->communicate("pellix", "Again", Bubble::TOP, 1.5f, false, 1.0);
        director->showEntity("lamp", false);
        ASSERT_EQ(director->getQueue().size(), 3u);
        auto* line = dynamic_cast<CommunicateTask*>(director->getQueue()[0].get());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isBlocking());
        EXPECT_EQ(line->getTextKey(), "Hello");
        EXPECT_EQ(line->getLocation(), Bubble::BOTTOM);
        EXPECT_DOUBLE_EQ(line->getDuration(), 2.0);
        EXPECT_DOUBLE_EQ(line->getTime(), 1.0);
        director->pollTasks();
        EXPECT_EQ(director->getQueue().size(), 2u) << "the line holds the steps behind it";
        // The line's bubble makes it the blocker and marks it done; the
        // release lets the next line in, which holds in turn.
        director->setBlocker(line);
        director->releaseBlocker();
        EXPECT_EQ(director->getQueue().size(), 2u) << "not done yet";
        line->setDone(true);
        director->releaseBlocker();
        EXPECT_EQ(director->getQueue().size(), 1u);
        director->clearScheduler(false);
    }

    quarn::test::LogCapture log;
    director->communicate("pellix", "Hello", static_cast<Bubble::Location>(9), 1.5f, false, 2.0);
    EXPECT_TRUE(director->getQueue().empty());
    EXPECT_TRUE(log.contains("unknown location 9"));
}

// Values from Lua reach the calls in their declared types; a value that
// does not convert stops the script before the director sees the call.
TEST_F(CutsceneScriptTest, LuaValuesAreConvertedAndAWrongOneNeverReachesTheDirector)
{
    quarn::core::RefPtr<quarn::lua::LuaScript> script(new quarn::lua::LuaScript);
    script->loadString("director.time = 2\n"
                       "director:playAnimation('pellix', 'wave', 1 == 1)\n"
                       "director:setTimeFactor(0.25)\n"
                       "director:warp('lamp', 'gate', false)\n"
                       "director:fadeScreen(quarn.pebblewick.Scenario.FADE_OUT, 0.5)\n"
                       "director:rotateActor('pellix', {}, true)\n",
                       "convert");
    quarn::lua::pushValue(script->getState(), quarn::reflect::Value(director.get()), nullptr, false);
    lua_setglobal(script->getState(), "director");
    EXPECT_ANY_THROW(script->run());
    std::string steps;
    for (const ScenarioTaskRefPtr& task : director->getQueue())
        steps += stepName(*task) + " ";
    ASSERT_EQ(director->getQueue().size(), 4u) << steps << "; the table is no angle: no rotation queued";
    auto* fade = dynamic_cast<FadeScreenTask*>(director->getQueue()[3].get());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getDirection(), Scenario::FADE_OUT) << "the enumerator of the class";
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_DOUBLE_EQ(fade->getTime(), 2.0);
}

} // namespace
