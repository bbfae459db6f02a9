#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/bubbletext.h"
#include "apps/pebblewick/scenario/endcutscenetask.h"
#include "apps/pebblewick/scenario/loadleveltask.h"
#include "apps/pebblewick/scenario/playcutscenehandler.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenarioactor.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/scenario/tasks/communicatetask.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/logic/nodecontroller.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/startup/randomseeds.h"

namespace director_test {
namespace {

using quarn::core::RefPtr;
using quarn::pebblewick::Scenario;
using quarn::pebblewick::ScenarioLevel;
using quarn::pebblewick::ScenarioTask;
using quarn::pebblewick::Scheduler;
using Log = std::vector<std::string>;

// A level as the director sees it: a clock stepped by hand, a scheduler on
// it, a camera, and a log of what the director asked of the player and the
// world. Scripts are functions run on the director by name.
class TestLevel : public ScenarioLevel, public quarn::pebblewick::settings::ControlledStage
{
public:
    TestLevel() : scheduler(new Scheduler([this]() { return clock; })), camera(new quarn::objects::Camera()) {}

    double getDirectorClock() override { return clock; }
    Scheduler* getDirectorScheduler() override { return scheduler.get(); }
    // Any address will do: the hooks do not read the world.
    quarn::pebblewick::WorldModel* getDirectorWorld() override
    {
        return reinterpret_cast<quarn::pebblewick::WorldModel*>(this);
    }
    quarn::objects::Camera* getLevelCamera() override { return camera.get(); }
    void setDirectorTimeFactor(double factor) override { timeFactor = factor; }
    void setCutsceneInputRunning(bool running) override { inputRunning = running; }
    // The log notes the look-up, which a name without a script ends.
    bool hasCutsceneScript(const std::string& name) override
    {
        log.push_back("script " + name);
        return scripts.count(name) != 0;
    }
    bool runCutsceneScript(const std::string& name) override
    {
        auto found = scripts.find(name);
        if (found == scripts.end())
            return false;
        found->second(*director);
        return true;
    }
    void changeToStage(const std::string& name) override { log.push_back("stage " + name); }
    Scenario* getDirector() override { return director; }
    bool hasPlayer() override { return player; }
    bool isPlayerDeadOrRestarting() override { return dead; }
    bool isPlayerDead() override { return dead; }
    int freezePlayer() override
    {
        log.push_back("freeze player");
        return 7;
    }
    void releasePlayer(int mode) override { log.push_back("release player " + std::to_string(mode)); }
    void restorePlayerView() override { log.push_back("restore view"); }
    bool isPlayer(quarn::pebblewick::Entity* entity) override { return entity == playerEntity; }
    bool isItem(quarn::pebblewick::Trigger* trigger, std::string& name) override
    {
        if (trigger != itemTrigger)
            return false;
        name = itemName;
        return true;
    }
    void backupWorld() override { log.push_back("backup"); }

    // settings::ControlledStage, so that the handler finds the level.
    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string&, const std::string&, bool,
                              quarn::pebblewick::renderer::RenderTargetManager&) override
    {
    }

    // Steps the clock to the time given, updating the scheduler each step
    // of 0.1 s.
    void runUntil(double time)
    {
        while (clock + 1e-9 < time) {
            clock = std::min(time, clock + 0.1);
            scheduler->update(clock, 0.1);
        }
    }

    double clock = 0.0;
    double timeFactor = 0.5;
    bool inputRunning = false;
    bool player = true;
    bool dead = false;
    quarn::pebblewick::Entity* playerEntity = nullptr;
    quarn::pebblewick::Trigger* itemTrigger = nullptr;
    std::string itemName;
    RefPtr<Scheduler> scheduler;
    quarn::objects::CameraRefPtr camera;
    Scenario* director = nullptr;
    std::map<std::string, std::function<void(Scenario&)>> scripts;
    Log log;
};

// A step of a script that notes when it ran; optionally run on clear.
class NoteTask : public ScenarioTask
{
public:
    NoteTask(Scenario* scenario, double time, std::string name, Log& log, bool runOnClear = false)
        : ScenarioTask(scenario, time), m_name(std::move(name)), m_log(log)
    {
        m_runOnClear = runOnClear;
    }

    void execute() override
    {
        m_log.push_back(m_name + "@" + std::to_string(static_cast<int>(m_target->getLevel()->getDirectorClock() * 10.0 + 0.5)));
    }

private:
    std::string m_name;
    Log& m_log;
};

// The player's node, for the speaker "pellix".
quarn::objects::NodeRefPtr speakerNode;

class DirectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        speakerNode = new quarn::objects::Node();
        quarn::pebblewick::ScenarioActor::World hooks;
        hooks.playerNode = [](quarn::pebblewick::WorldModel*) { return speakerNode.get(); };
        quarn::pebblewick::ScenarioActor::setWorld(hooks);
        // The default "pellix" speaks from the node the hooks give.
        scenario = new Scenario(&level);
        level.director = scenario.get();
    }

    void TearDown() override
    {
        level.scheduler->clear();
        level.director = nullptr;
        quarn::pebblewick::ScenarioActor::setWorld({});
        speakerNode = nullptr;
    }

    NoteTask* note(const std::string& name, double time, bool runOnClear = false)
    {
        return new NoteTask(scenario.get(), time, name, level.log, runOnClear);
    }
    // A line of the player that waits for the player's continue while a
    // cutscene plays, or stays 2 s after it is complete.
    quarn::pebblewick::CommunicateTask* line(double time, const std::string& key)
    {
        return new quarn::pebblewick::CommunicateTask(scenario.get(), time, "pellix", key,
                                                      quarn::pebblewick::Bubble::TOP, 0.5f, true, 2.0);
    }
    std::string dialogue() const
    {
        const quarn::pebblewick::Bubble* bubble = scenario->getDialogueBubble();
        if (!bubble)
            return "(none)";
        const std::wstring& text = bubble->getText()->getString();
        return std::string(text.begin(), text.end());
    }

    TestLevel level;
    RefPtr<Scenario> scenario;
};

// Tasks at 0, 1 and 3 with a line at 1 that waits for the player until 6:
// the third is handed over at the release and keeps its 2 s spacing from
// the line's end.
TEST_F(DirectorTest, ADialogueHoldsTheQueueAndTheWaitKeepsTheSpacing)
{
    scenario->setFrozen(true);
    scenario->appendTask(note("a", 0.0));
    scenario->appendTask(line(1.0, "Hello"));
    scenario->appendTask(note("c", 3.0));
    scenario->pollTasks();
    EXPECT_EQ(scenario->getQueue().size(), 1u) << "the queue stops after the line";
    level.runUntil(6.0);
    EXPECT_EQ(level.log, (Log{"a@1"}));
    EXPECT_EQ(dialogue(), "Hello");
    ASSERT_NE(scenario->getBlocker(), nullptr);
    EXPECT_TRUE(scenario->getBlocker()->isDone());
    // Polling with a blocker set changes nothing.
    scenario->pollTasks();
    EXPECT_EQ(scenario->getQueue().size(), 1u);
    quarn::pebblewick::BubbleRefPtr bubble = scenario->getDialogueBubble();
    scenario->releaseBlocker();
    EXPECT_NEAR(scenario->getWaitedTime(), 5.0, 1e-9);
    EXPECT_TRUE(scenario->getQueue().empty());
    EXPECT_EQ(dialogue(), "(none)");
    EXPECT_EQ(bubble->getParent(), nullptr) << "off the overlay";
    level.runUntil(7.9);
    EXPECT_EQ(level.log.size(), 1u) << "not at once at the release";
    level.runUntil(8.0);
    EXPECT_EQ(level.log.back(), "c@80");
}

// The line is done 0.01 s after its text is complete; the continue before
// that does nothing.
// A script's actor under a name already taken is refused and freed; one
// under a new name joins.
TEST_F(DirectorTest, ATakenActorNameKeepsTheFirstActor)
{
    quarn::pebblewick::ScenarioActor* first = scenario->getActor("pellix");
    ASSERT_NE(first, nullptr);
    scenario->registerActor(new quarn::pebblewick::ScenarioActor("pellix", nullptr, quarn::math::Vector(1, 2, 3)));
    EXPECT_EQ(scenario->getActor("pellix"), first);
    EXPECT_FLOAT_EQ(first->getOffset().y, 0.25f);
    RefPtr<quarn::pebblewick::ScenarioActor> guide(
        new quarn::pebblewick::ScenarioActor("guide", nullptr, quarn::math::Vector()));
    scenario->registerActor(guide.get());
    EXPECT_EQ(scenario->getActor("guide"), guide.get());
}

TEST_F(DirectorTest, ReleaseNeedsABlockerThatIsDone)
{
    scenario->setFrozen(true);
    scenario->appendTask(line(0.0, "Wait"));
    scenario->appendTask(note("after", 0.0));
    scenario->pollTasks();
    level.runUntil(0.1);
    scenario->releaseBlocker();
    EXPECT_NE(scenario->getBlocker(), nullptr) << "not done yet";
    EXPECT_EQ(scenario->getQueue().size(), 1u);
    level.runUntil(0.2);
    scenario->releaseBlocker();
    EXPECT_EQ(scenario->getBlocker(), nullptr);
    level.runUntil(0.3);
    EXPECT_EQ(level.log, (Log{"after@3"}));
    // An empty queue and no blocker: polling does nothing.
    RefPtr<Scenario> idle(new Scenario(&level));
    idle->pollTasks();
    EXPECT_TRUE(idle->getQueue().empty());
}

// Cleared with false, nothing runs; with true the run-on-clear ones run,
// the scheduled ones first, then the queued ones. Tasks that are not the
// director's stay scheduled.
TEST_F(DirectorTest, ClearingTheSchedulerRunsOnlyRunOnClearTasksWhenAsked)
{
    struct Foreign : quarn::pebblewick::BaseTask
    {
        void run() override {}
    };
    for (bool runOnClear : {false, true}) {
        SCOPED_TRACE(runOnClear ? "run on clear" : "drop");
        level.log.clear();
        scenario->stopCutscene(false);
        level.scheduler->addTask(new Foreign(), 50.0);
        scenario->appendTask(note("scheduled", 5.0, true));
        scenario->appendTask(note("dropped", 5.0));
        scenario->appendTask(line(6.0, "Blocking"));
        scenario->appendTask(note("queued", 7.0, true));
        scenario->appendTask(note("queuedDropped", 7.0));
        scenario->pollTasks();
        ASSERT_EQ(scenario->getQueue().size(), 2u);
        scenario->clearScheduler(runOnClear);
        EXPECT_TRUE(scenario->getQueue().empty());
        const Log ran = runOnClear ? Log{"scheduled@0", "queued@0"} : Log{};
        EXPECT_EQ(level.log, ran);
        ASSERT_EQ(level.scheduler->getTasks().size(), 1u);
        EXPECT_NE(dynamic_cast<Foreign*>(level.scheduler->getTasks().front().get()), nullptr);
        level.scheduler->clear();
    }
}

// A script without freeze starts at once and ends with the end task at its
// last time; a freezing one waits for the bars; the end gives the player
// back. Names are lower-cased.
TEST_F(DirectorTest, PlayRunsTheScriptAndEndsItWhereItsClockStopped)
{
    level.scripts["cutscenes.intro"] = [this](Scenario& director) {
        director.freeze();
        director.appendTask(note("wave", 0.5));
        director.setTime(2.0);
    };
    level.clock = 10.0;
    scenario->playCutscene("Intro");
    EXPECT_EQ(level.log, (Log{"script cutscenes.intro", "freeze player"}));
    EXPECT_TRUE(scenario->isPlaying());
    EXPECT_TRUE(scenario->getBarController()->isShown());
    EXPECT_EQ(scenario->getQueue().size(), 2u) << "held until the bars are in";

    // While it plays, another one is refused.
    scenario->playCutscene("intro");
    EXPECT_EQ(level.log.size(), 2u);

    // The bars are in.
    level.clock = 11.0;
    scenario->setScriptStart(level.clock);
    scenario->setTime(0.0);
    scenario->setWaitedTime(0.0);
    scenario->beginCutscene();
    scenario->pollTasks();
    EXPECT_TRUE(level.inputRunning);
    level.log.clear();
    level.runUntil(12.9);
    EXPECT_EQ(level.log, Log{"wave@115"});
    EXPECT_TRUE(scenario->isPlaying());
    level.runUntil(13.0);
    EXPECT_EQ(level.log, (Log{"wave@115", "release player 7"}));
    EXPECT_FALSE(scenario->isPlaying());
    EXPECT_FALSE(scenario->getBarController()->isShown());
    EXPECT_EQ(level.timeFactor, 1.0);
    EXPECT_FALSE(level.inputRunning);
}

TEST_F(DirectorTest, PlayIsRefusedWhenItCannotStart)
{
    // No such script: what runs stays as it is, its steps and its bubble.
    scenario->showBubble("pellix", "status", 1.0f);
    scenario->appendTask(note("kept", 1.0));
    scenario->playCutscene("missing");
    EXPECT_EQ(level.log, Log{"script cutscenes.missing"});
    EXPECT_EQ(scenario->getQueue().size(), 1u);
    EXPECT_NE(scenario->getStatusBubble(), nullptr);
    scenario->stopCutscene(false);
    // A dead player: not even the look-up.
    level.log.clear();
    level.dead = true;
    scenario->playCutscene("missing");
    EXPECT_TRUE(level.log.empty());
    level.dead = false;
    // A script playing a cutscene before its freeze: refused, no recursion.
    int runs = 0;
    level.scripts["cutscenes.again"] = [&runs](Scenario& director) {
        ++runs;
        director.playCutscene("again");
    };
    scenario->playCutscene("again");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(scenario->isRunningScript());
}

// Stopping keeps or hides the status bubble, resets the clock, detaches the
// controllers and writes the saved field of view back.
TEST_F(DirectorTest, StopResetsTheClockAndKeepsTheStatusBubbleWhenAsked)
{
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep" : "hide");
        scenario->showBubble("pellix", "status", 1.0f);
        quarn::pebblewick::Bubble* bubble = scenario->getStatusBubble();
        ASSERT_NE(bubble, nullptr);
        scenario->setDialogueBubble(new quarn::pebblewick::Bubble(scenario->getActor("pellix"), L"line", 0, 1.0f,
                                                                  false, 1.0, scenario.get()));
        scenario->setTime(4.0);
        scenario->setWaitedTime(2.0);
        quarn::objects::NodeRefPtr node(new quarn::objects::Node());
        struct Spin : quarn::logic::NodeController
        {
            void evaluate(double, double) override {}
            quarn::core::Controller* clone() const override { return new Spin(*this); }
        };
        RefPtr<Spin> spin(new Spin());
        node->addController(spin.get());
        scenario->attachController(spin.get());
        level.camera->setFov(0.3f);
        level.clock = 9.0;
        scenario->stopCutscene(keep);
        EXPECT_EQ(scenario->getStatusBubble(), keep ? bubble : nullptr);
        EXPECT_EQ(scenario->getDialogueBubble(), nullptr);
        EXPECT_EQ(scenario->getTime(), 0.0);
        EXPECT_EQ(scenario->getWaitedTime(), 0.0);
        EXPECT_EQ(scenario->getScriptStart(), 9.0);
        EXPECT_EQ(spin->getControllable(), nullptr);
        EXPECT_TRUE(scenario->getControllers().empty());
        EXPECT_EQ(level.camera->getFov(), scenario->getSavedFov());
    }
}

TEST_F(DirectorTest, ColoursFallBackToWhite)
{
    const quarn::graphics::Color& missing = scenario->color("mauve");
    EXPECT_EQ(missing.r, 1.0f);
    EXPECT_EQ(missing.a, 1.0f);
    scenario->addColor("white", quarn::graphics::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(scenario->color("mauve").r, 0.5f) << "replacing white changes the fallback";
    EXPECT_FLOAT_EQ(scenario->color("blue").g, 0.77f);
    scenario->addColor("blue", quarn::graphics::Color(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(scenario->color("blue").g, 0.0f);
}

TEST_F(DirectorTest, HintsComeFromTheSettingsWithABoundedCount)
{
    namespace settings = quarn::pebblewick::settings;
    settings::SettingsRegistry& registry = quarn::pebblewick::kernel::Settings::registryMutable();
    struct Case
    {
        std::string count;
        std::vector<std::string> hints;
        std::wstring expected;
    };
    const std::vector<Case> cases = {
        {"0", {"Jump!"}, L""},
        {"-3", {"Jump!"}, L""},
        {"4", {}, L"..."},
        {"2", {"", "Cut!"}, L"Cut!"},
        // A huge count is capped: only the first thousand keys are looked at.
        {"2000000000", {"Run!"}, L"Run!"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.count);
        settings::SettingsContainer& layer = registry.pushLayer("hinttest");
        layer.setValue("game.loadingscreen.numhints", test.count);
        for (std::size_t i = 0; i < test.hints.size(); ++i)
            if (!test.hints[i].empty())
                layer.setValue("game.loadingscreen.hint" + std::to_string(i + 1), test.hints[i]);
        EXPECT_EQ(scenario->randomHint(), test.expected);
        registry.popLayer(layer);
    }
}

// The director's own generator, seeded from the start-up seed: the same
// seed gives the same hints, and other generators are left alone.
TEST_F(DirectorTest, HintsFollowTheFixedSeed)
{
    namespace settings = quarn::pebblewick::settings;
    settings::SettingsRegistry& registry = quarn::pebblewick::kernel::Settings::registryMutable();
    settings::SettingsContainer& layer = registry.pushLayer("hinttest");
    layer.setValue("game.loadingscreen.numhints", "3");
    for (int i = 1; i <= 3; ++i)
        layer.setValue("game.loadingscreen.hint" + std::to_string(i), "hint " + std::to_string(i));
    quarn::startup::RandomSeeds::setFixedSeed(42);
    std::vector<std::wstring> first;
    std::vector<std::wstring> second;
    {
        RefPtr<Scenario> a(new Scenario(nullptr));
        RefPtr<Scenario> b(new Scenario(nullptr));
        for (int i = 0; i < 8; ++i)
            first.push_back(a->randomHint());
        for (int i = 0; i < 8; ++i)
            second.push_back(b->randomHint());
    }
    quarn::startup::RandomSeeds::clearFixedSeed();
    registry.popLayer(layer);
    EXPECT_EQ(first, second);
    EXPECT_NE(std::count(first.begin(), first.end(), first.front()), 8) << "the start varies between calls";
}

// Skipping runs what must not be lost, drops the rest and ends the cutscene
// a moment later; an end while looping leaves the loop running.
TEST_F(DirectorTest, SkipEndsTheCutsceneAndAnEndWhileLoopingDoesNothing)
{
    scenario->freeze();
    scenario->appendTask(note("lost", 1.0));
    scenario->appendTask(note("kept", 1.0, true));
    scenario->skipCutscene();
    EXPECT_EQ(level.log, (Log{"freeze player", "kept@0"}));
    level.runUntil(0.1);
    EXPECT_FALSE(scenario->isPlaying());
    EXPECT_EQ(level.log.back(), "release player 7");

    scenario->startLoop(0.0);
    scenario->freeze();
    RefPtr<quarn::pebblewick::EndCutsceneTask> end(new quarn::pebblewick::EndCutsceneTask(scenario.get(), 0.0));
    end->execute();
    EXPECT_TRUE(scenario->isPlaying());
    EXPECT_TRUE(scenario->isLooping());
    scenario->stopCutscene(true);
    EXPECT_FALSE(scenario->isLooping());
}

// Without a player or a level, the steps that need them are skipped.
TEST_F(DirectorTest, StepsOnAnAbsentPlayerOrLevelAreSkipped)
{
    level.player = false;
    scenario->freeze();
    EXPECT_TRUE(level.log.empty());
    EXPECT_TRUE(scenario->isPlaying());

    RefPtr<Scenario> alone(new Scenario(nullptr));
    alone->freeze();
    alone->appendTask(note("x", 0.0));
    alone->pollTasks();
    alone->playCutscene("intro");
    alone->skipCutscene();
    RefPtr<quarn::pebblewick::EndCutsceneTask>(new quarn::pebblewick::EndCutsceneTask(alone.get(), 0.0))->execute();
    EXPECT_FALSE(alone->isPlaying());
    RefPtr<quarn::pebblewick::LoadLevelTask>(new quarn::pebblewick::LoadLevelTask(alone.get(), 0.0, "next", ""))
        ->execute();
}

TEST_F(DirectorTest, LoadLevelEndsTheCutsceneThenChangesStageUnlessCutscenesWait)
{
    scenario->setTime(2.0);
    scenario->loadLevel("02forest", "unused");
    ASSERT_EQ(scenario->getQueue().size(), 2u);
    EXPECT_TRUE(scenario->getQueue().front()->isRunOnClear());
    EXPECT_TRUE(scenario->getQueue().back()->isRunOnClear());
    // The end plays the first pending name; with more waiting, no stage change.
    scenario->getPendingCutscenes() = {"outro", "credits"};
    scenario->clearScheduler(true);
    EXPECT_EQ(level.log, (Log{"restore view", "script cutscenes.outro"}));
    EXPECT_EQ(scenario->getPendingCutscenes().size(), 1u);
    scenario->getPendingCutscenes().clear();
    level.log.clear();
    scenario->loadLevel("02forest", "unused");
    scenario->clearScheduler(true);
    EXPECT_EQ(level.log, (Log{"restore view", "stage 02forest"}));
}

class StageControlStandIn : public quarn::pebblewick::settings::StageControl
{
public:
    explicit StageControlStandIn(quarn::pebblewick::settings::ControlledStage* stage) : m_stage(stage)
    {
        setInstance(this);
    }
    ~StageControlStandIn() override { setInstance(nullptr); }
    quarn::pebblewick::settings::ControlledStage* getActiveLevel() override { return m_stage; }
    quarn::pebblewick::settings::ControlledStage* getCurrentStage() override { return m_stage; }

private:
    quarn::pebblewick::settings::ControlledStage* m_stage;
};

TEST_F(DirectorTest, TheHandlerPlaysTheItemsCutsceneAndBacksTheWorldUp)
{
    StageControlStandIn stages(&level);
    auto* player = reinterpret_cast<quarn::pebblewick::Entity*>(&level.clock);
    auto* other = reinterpret_cast<quarn::pebblewick::Entity*>(&level.timeFactor);
    auto* item = reinterpret_cast<quarn::pebblewick::Trigger*>(&level.player);
    auto* notItem = reinterpret_cast<quarn::pebblewick::Trigger*>(&level.dead);
    level.playerEntity = player;
    level.itemTrigger = item;
    RefPtr<quarn::pebblewick::PlayCutsceneHandler> handler(new quarn::pebblewick::PlayCutsceneHandler());
    struct Case
    {
        const char* what;
        quarn::pebblewick::Trigger* trigger;
        quarn::pebblewick::Entity* entity;
        std::string name;
        Log log;
    };
    const std::vector<Case> cases = {
        {"tape", item, player, "Tape_03", {"script cutscenes.tape_03", "backup"}},
        {"empty name", item, player, "", {"backup"}},
        {"not the player", item, other, "tape_03", {}},
        {"not an item", notItem, player, "tape_03", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        level.log.clear();
        level.itemName = test.name;
        handler->trigger(test.trigger, test.entity);
        EXPECT_EQ(level.log, test.log);
    }
    EXPECT_TRUE(handler->canTrigger(item, player));
    EXPECT_FALSE(handler->canTrigger(item, other));
    level.dead = true;
    EXPECT_FALSE(handler->canTrigger(item, player));
    level.dead = false;

    // Reaching the item during a cutscene drops its steps, running those
    // that must not be lost.
    level.log.clear();
    level.itemName = "tape_03";
    scenario->appendTask(note("lost", 1.0));
    scenario->appendTask(note("kept", 1.0, true));
    handler->trigger(item, player);
    EXPECT_EQ(level.log, (Log{"kept@0", "script cutscenes.tape_03", "backup"}));
}

} // namespace
} // namespace director_test
