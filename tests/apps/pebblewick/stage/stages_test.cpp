/*
 * Runs stages through their manager frame by frame, sends input to the menu's handler and
 * controller, and steps a physics space in the calling thread or in a worker. Starting and
 * stopping a stage is only queued, so the stage tests call updateStages before they look at the
 * outcome. Small recording classes note what they were asked to do, and the tests compare those
 * notes. Where a test or fixture replaces something shared by the whole process, such as the
 * display, the settings, the input manager or the callbacks of the sleep hook, it puts that back
 * before it ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/kernel/sleeponfocuslosthook.h"
#include "apps/pebblewick/stage/menuinputcontroller.h"
#include "apps/pebblewick/stage/menuinputhandler.h"
#include "apps/pebblewick/stage/menunavigation.h"
#include "apps/pebblewick/stage/parallelspaceupdater.h"
#include "apps/pebblewick/renderer/levelrenderpass.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputevent.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/inputmessages.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/physics/nullspace.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/renderpass.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/scratchdirectory.h"

namespace {

using namespace quarn::pebblewick;

// A stage that records its life cycle and its updates.
class RecordingStage : public Stage
{
public:
    // The event list is held by reference and has to outlive the stage, so the tests declare it
    // before the manager.
    RecordingStage(const std::string& name, std::vector<std::string>& events, const std::string& script = "")
        : Stage(name, script), m_events(events)
    {
    }
    void init() override
    {
        // Noted before the base class runs, so whatever that call sets off is listed after it.
        m_events.push_back("init " + getName());
        Stage::init();
    }
    void deinit() override
    {
        m_events.push_back("deinit " + getName());
        Stage::deinit();
    }
    void update(double time, double step) override
    {
        // std::to_string prints six decimals, so a step of 0.1 is expected as "0.100000" below.
        m_events.push_back("update " + getName() + " " + std::to_string(step));
        Stage::update(time, step);
        if (onUpdate)
            onUpdate();
    }
    // Called at the end of the stage's own update, while the manager is still going through its
    // stages. This lets a test change stages or settings in the middle of a frame.
    std::function<void()> onUpdate;

private:
    std::vector<std::string>& m_events;
};

class StageManagerTest : public ::testing::Test
{
protected:
    // The manager takes the stage over; the returned pointer is only for looking at it and must
    // not be deleted.
    RecordingStage* make(const std::string& name)
    {
        auto* stage = new RecordingStage(name, events);
        manager.addStage(stage);
        return stage;
    }
    // Declared before the manager, so it is destroyed after the stages that write to it.
    std::vector<std::string> events;
    StageManager manager;
};

TEST_F(StageManagerTest, InitAndDeinitLogTheirStepsInOrder)
{
    RecordingStage* stage = make("menu");
    quarn::test::LogCapture log;
    manager.activateStage(stage);
    // The activation above is only a request; this frame carries it out.
    manager.updateStages(0.0, 0.1);
    EXPECT_EQ(stage->getState(), Stage::STAGE_ACTIVE);
    manager.deactivateStage(stage);
    manager.updateStages(0.0, 0.1);
    EXPECT_EQ(stage->getState(), Stage::STAGE_INACTIVE);
    const char* lines[] = {"Init: stage 'menu'", "Init: renderer", "Init: soundSystem", "Init: content",
                           "Init: input", "Init: updateables", "Init stage 'menu' complete.",
                           "Deinit: stage 'menu'", "Deinit: updateables", "Deinit: input", "Deinit: renderer",
                           "Deinit: sound system: ", "Deinit: assets", "Deinit stage 'menu' complete."};
    // Each search starts at the previous match, so other lines may stand between the steps, but a
    // step logged only before its predecessor is not found.
    std::size_t at = 0;
    for (const char* line : lines) {
        const std::size_t found = log.text().find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
}

TEST_F(StageManagerTest, QueuesStartAndStopEachStageOnce)
{
    RecordingStage* a = make("a");
    manager.activateStage(a);
    // A second request before the next frame must not initialise the stage twice.
    manager.activateStage(a);
    manager.deactivateStage(a); // inactive: ignored
    manager.updateStages(0.0, 0.1);
    manager.activateStage(a); // running: nothing at the next frame
    manager.updateStages(0.0, 0.1);
    manager.deactivateStage(a);
    manager.deactivateStage(a);
    // The repeated request was merged with the one already waiting.
    EXPECT_EQ(manager.getDeactivationQueue().size(), 1u);
    manager.updateStages(0.0, 0.1);
    // The third frame stops the stage before it updates anything, so there are two updates and not
    // three.
    EXPECT_EQ(events, (std::vector<std::string>{"init a", "update a 0.100000", "update a 0.100000", "deinit a"}));
}

TEST_F(StageManagerTest, AStageStartedDuringAnUpdateRunsThatFrameAndPausedOnesGetStepZero)
{
    RecordingStage* loading = make("loading");
    RecordingStage* level = make("level");
    RecordingStage* paused = make("paused");
    manager.activateStage(loading);
    manager.activateStage(paused);
    manager.updateStages(0.0, 0.1);
    paused->pause();
    // The loading screen hands over to the level within its update.
    loading->onUpdate = [&]() {
        // Initialises the level directly instead of queueing it, and only once, since the loading
        // stage keeps updating in later frames.
        if (!level->isActive()) {
            level->init();
        }
    };
    events.clear();
    manager.updateStages(0.0, 0.1);
    // The level was added between the other two and is updated in that place, although it started
    // last. A paused stage is still called, but with a step of zero.
    EXPECT_EQ(events, (std::vector<std::string>{"update loading 0.100000", "init level", "update level 0.100000",
                                                "update paused 0.000000"}));
    // Only the first frame counted; the paused one added zero to the clock.
    EXPECT_DOUBLE_EQ(paused->getFrameTime(), 0.1);
    EXPECT_EQ(manager.getCurrent(), nullptr);
}

TEST_F(StageManagerTest, StartDefaultStageCases)
{
    // An empty list starts nothing.
    manager.startDefaultStage();
    EXPECT_TRUE(manager.getActivationQueue().empty());
    RecordingStage* first = make("first");
    make("second");
    manager.startDefaultStage();
    // The stage added first is the default, and it is queued like one activated by hand.
    ASSERT_EQ(manager.getActivationQueue().size(), 1u);
    EXPECT_EQ(manager.getActivationQueue().front().get(), first);
}

TEST_F(StageManagerTest, TheSleepHookPausesTheActiveLevelWhileTheWindowIsInactive)
{
    // The last argument marks the stage as a level. The menu is built without it, and the hook
    // leaves the menu running.
    auto* level = new Stage("level", "", true);
    manager.addStage(level);
    RecordingStage* menu = make("menu");
    manager.activateStage(level);
    manager.activateStage(menu);
    manager.updateStages(0.0, 0.1);

    auto& hook = kernel::SleepOnFocusLostHook::instance();
    bool active = false;
    int slept = 0;
    hook.setActivityCheck([&]() { return active; });
    // Adds up the requested milliseconds instead of waiting, so the test takes no real time and
    // can check the amount.
    hook.setSleeper([&](int milliseconds) { slept += milliseconds; });
    hook.endFrame(0.0, 0.1);
    EXPECT_TRUE(level->isPaused());
    EXPECT_FALSE(menu->isPaused());
    EXPECT_EQ(slept, 100);
    manager.updateStages(0.0, 0.1);
    EXPECT_DOUBLE_EQ(level->getFrameTime(), 0.1) << "a paused level's clock stands";
    // The menu ran in both frames, 0.1 each, while the level stood still in the second.
    EXPECT_DOUBLE_EQ(menu->getFrameTime(), 0.2);

    active = true;
    hook.endFrame(0.0, 0.1);
    EXPECT_FALSE(level->isPaused());
    manager.updateStages(0.0, 0.1);
    // The clock goes on from the 0.1 it stopped at; the time spent paused is not made up.
    EXPECT_DOUBLE_EQ(level->getFrameTime(), 0.2);

    // A level the player paused stays paused when the focus comes back.
    level->pause();
    active = false;
    hook.endFrame(0.0, 0.1);
    active = true;
    hook.endFrame(0.0, 0.1);
    EXPECT_TRUE(level->isPaused());
    // The hook outlives this test, and both callbacks refer to local variables, so they have to be
    // taken out before those go.
    hook.setActivityCheck(nullptr);
    hook.setSleeper(nullptr);
}

// A pass that counts how often its renderer compiles it.
class CountingPass : public quarn::render::RenderPass
{
public:
    void compile(quarn::render::backend::CommandList&) override { ++compiles; }
    int compiles = 0;
};

// A level whose stage script puts an anti-aliasing pass into the level's
// multi-pass renderer, with the renderer script that switches it, run with
// the game's settings in a working directory of its own.
class RenderCompileTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        // Comes first because the working directory the scripts are written to is set up by the
        // base class.
        UserFilesTest::SetUp();
        // fxaa is assigned without "local", which makes it a Lua global. The function in the
        // second script relies on that to reach the same pass later.
        quarn::test::writeFile(work / "level.lua", "function initRenderer(stage, passes, targets)\n"
                                                   "    fxaa = quarn.render.RenderPass()\n"
                                                   "    fxaa.name = 'fxaa'\n"
                                                   "    stage.levelRenderPass.multiPassRenderer.passes:add(fxaa)\n"
                                                   "end\n");
        quarn::test::writeFile(work / "uberrenderer.lua", "function changeFXAASetting(enabled, passes, targets)\n"
                                                          "    fxaa.enabled = enabled\n"
                                                          "end\n");
        // The null choices let the stages run without a window, a sound device or real input.
        const char* arguments[] = {"pebblewick", "--display=null", "--audio=null", "--input=null"};
        // The count of 4 includes the program name. The cast only fits the parameter type: the
        // strings are literals, so writing to them would be undefined behaviour.
        quarn::pebblewick::kernel::Settings::instance().parse(4, const_cast<char**>(arguments));
        quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, with the base class last.
        quarn::graphics::Display::destroyDisplay();
        quarn::pebblewick::kernel::Settings::instance().release();
        UserFilesTest::TearDown();
    }
};

TEST_F(RenderCompileTest, TheLevelIsCompiledOnceAndAgainAfterARenderSettingToggle)
{
    settings::SettingsRegistry& registry = quarn::pebblewick::kernel::Settings::registryMutable();
    // Switched on before the stage starts, so that "false" later on is a real change; setting an
    // equal value would notify nobody.
    registry.setBoolValue("renderer.fxaa", true);
    std::vector<std::string> events;
    StageManager manager;
    auto* level = new RecordingStage("level", events, "level.lua");
    manager.addStage(level);
    manager.activateStage(level);
    manager.updateStages(0.0, 0.1);
    // Available right after the first frame, since starting the stage has already run its script.
    quarn::render::MultiPassRenderer* renderer = level->getLevelRenderPass()->findMultiPassRenderer();
    ASSERT_NE(renderer, nullptr) << "the stage script asked for no multi-pass renderer";
    ASSERT_EQ(renderer->getPasses().size(), 1u);
    // The only pass so far is the one the script made, so it is picked by index before the
    // counting pass is added.
    quarn::render::RenderPass* fxaa = renderer->getPasses()[0].get();
    auto* counter = new CountingPass;
    // Added before anything has been rendered, so the first compile already includes it.
    renderer->addPass(counter);

    // The player switches anti-aliasing in the middle of a frame of the level.
    const char* toggle = nullptr;
    // Works once per request: the text is cleared after use, so the setting is written in the
    // first frame of a batch and not in the following ones.
    level->onUpdate = [&]() {
        if (toggle)
            registry.setValue("renderer.fxaa", toggle);
        toggle = nullptr;
    };
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // The update comes first, so a setting switched in it can take effect in the render of
            // the same frame.
            manager.updateStages(0.0, 0.1);
            manager.render(0.0, 0.1);
        }
    };
    frames(3);
    EXPECT_EQ(counter->compiles, 1) << "compiled every frame";
    toggle = "false";
    frames(3);
    EXPECT_FALSE(fxaa->isEnabled());
    // One compile for the start and one for the toggle, although six frames were rendered by now.
    EXPECT_EQ(counter->compiles, 2) << "the toggle did not compile the level again";
    toggle = "true";
    frames(2);
    EXPECT_TRUE(fxaa->isEnabled());
    EXPECT_EQ(counter->compiles, 3);
    manager.deactivateStage(level);
    // Carries out the stop while the settings and the display still exist; TearDown removes both.
    manager.updateStages(0.0, 0.1);
}

// Scripts reach a stage's state and pause through its reflected members.
TEST_F(RenderCompileTest, ScriptsPauseAndSetTheStateOfTheirStage)
{
    quarn::test::writeFile(work / "control.lua",
                           "function control(stage)\n"
                           "    stage:pause()\n"
                           "    pausedByScript = stage:isPaused()\n"
                           "    stage:resume()\n"
                           "    stage.state = quarn.pebblewick.Stage.STAGE_LOADINGCOMPLETE\n"
                           "end\n");
    std::vector<std::string> events;
    StageManager manager;
    auto* stage = new RecordingStage("level", events, "");
    manager.addStage(stage);
    // Passed as a Stage pointer, the type whose members the script uses; the recording subclass is
    // known to this test alone.
    const quarn::reflect::Value arguments[] = {quarn::reflect::Value(static_cast<Stage*>(stage))};
    // The stage was never activated: calling a script function needs neither a running stage nor a
    // frame. The final 1 is the number of arguments.
    Stage::callFunction("control.lua", stage, "control", arguments, 1);
    // The script paused the stage and resumed it again, so it ends up running.
    EXPECT_FALSE(stage->isPaused());
    EXPECT_EQ(stage->getState(), Stage::STAGE_LOADINGCOMPLETE);
}

// A menu that records what the controllers ask of it.
class RecordingMenu : public MenuNavigation
{
public:
    void navigate(int direction) override { moves.push_back(direction); }
    // Noted as -1, which cannot be mistaken for one of the directions 0 to 3.
    void back() override { moves.push_back(-1); }
    void setMouseMode(bool mouse) override { mouseMode = mouse; }
    bool isMouseMode() const override { return mouseMode; }
    std::vector<int> moves;
    // Starts as true, so that leaving the mouse mode shows as a change.
    bool mouseMode = true;
};

// A task that, when dropped, takes something off the stage's render
// updateables, as a pop-up word does with its clock.
class UpdateablesProbe : public quarn::pebblewick::BaseTask
{
public:
    // Keeps references only, so the counter has to outlive the stage that owns the task.
    UpdateablesProbe(quarn::logic::Pacemaker& updateables, int& dropped) : m_updateables(updateables), m_dropped(dropped)
    {
    }
    ~UpdateablesProbe() override
    {
        // Asking the updateables for a null entry makes the destructor really use them, so they
        // must still exist. The answer is expected to be no, which adds 1; a yes would add 2 and
        // fail the test.
        m_dropped += m_updateables.contains(nullptr) ? 2 : 1;
    }
    void run() override {}

private:
    quarn::logic::Pacemaker& m_updateables;
    int& m_dropped;
};

TEST(StageLifetimeTest, PendingTasksGoBeforeTheStagesUpdateables)
{
    int dropped = 0;
    {
        quarn::pebblewick::StageRefPtr stage(new quarn::pebblewick::Stage("probe", "", true));
        // The stage is never updated, so the delay of 10 cannot run out and the task is still
        // waiting when the last reference to the stage goes at the end of the block.
        stage->getScheduler()->addTask(new UpdateablesProbe(stage->getRenderUpdateables(), dropped), 10.0);
    }
    EXPECT_EQ(dropped, 1) << "dropped once, while the updateables were still there";
}

TEST(MenuInputHandlerTest, RawEventsNavigateTheMenu)
{
    using quarn::input::InputEvent;
    struct Case
    {
        int kind;
        int code;
        int button;
        std::vector<int> moves;
        bool mouseMode;
    };
    // Here a key leaves the mouse mode alone and only a pad button ends it; the controller tested
    // further down ends it on key presses too. Button 7 calls back(), noted as -1, and key 120 has
    // no action.
    const Case cases[] = {{InputEvent::KIND_KEY_DOWN, 119, 0, {0}, true},
                          {InputEvent::KIND_KEY_DOWN, 274, 0, {1}, true},
                          {InputEvent::KIND_KEY_DOWN, 97, 0, {2}, true},
                          {InputEvent::KIND_KEY_DOWN, 275, 0, {3}, true},
                          {InputEvent::KIND_KEY_DOWN, 120, 0, {}, true},
                          {InputEvent::KIND_JOYSTICK_DOWN, 0, 7, {-1}, false},
                          {InputEvent::KIND_JOYSTICK_DOWN, 0, 11, {1}, false},
                          {InputEvent::KIND_JOYSTICK_DOWN, 0, 13, {3}, false}};
    for (const Case& test : cases) {
        RecordingMenu menu;
        MenuInputHandler handler(&menu);
        InputEvent event;
        event.kind = test.kind;
        event.first = test.code;
        // The button number travels in the third field of a pad event, while a key code travels in
        // the first.
        event.third = test.button;
        handler.handleInputEvent(event);
        EXPECT_EQ(menu.moves, test.moves) << test.kind << " " << test.code << " " << test.button;
        EXPECT_EQ(menu.mouseMode, test.mouseMode) << test.kind << " " << test.code << " " << test.button;
        // The same event is sent again, so an unchanged list means that the second one was
        // ignored.
        handler.setSuspended(true);
        handler.handleInputEvent(event);
        EXPECT_EQ(menu.moves, test.moves) << "suspended";
    }
}

// Messages as the input manager posts them, with types made here.
class MenuInputControllerTest : public ::testing::Test
{
protected:
    using MessageType = quarn::logic::message::MessageType;
    void key(const char* type, int code)
    {
        quarn::input::KeyState state;
        state.keyCode = code;
        quarn::input::KeyboardMessage message(typeNamed(type), state);
        controller.handleMessage(&message);
    }
    void mouseAt(int x, int y)
    {
        quarn::input::MouseState state;
        state.setAxisStates({x, y});
        // The -1 stands for no button, as this is a mere movement.
        quarn::input::MouseMessage message(typeNamed("mousemove"), state, -1);
        controller.handleMessage(&message);
    }
    void stick(double x, double y)
    {
        quarn::input::JoystickState state;
        // The first two of the six axes are the stick under test; the others stay at rest.
        state.m_axes = {x, y, 0.0, 0.0, 0.0, 0.0};
        quarn::input::JoystickMessage message(typeNamed("joystick"), state, nullptr);
        controller.handleMessage(&message);
    }
    // Reuses the type already made for a name. The controller sees only messages built with these
    // types, and the list keeps them alive for as long as it is used.
    MessageType* typeNamed(const std::string& name)
    {
        for (const quarn::logic::message::MessageTypeRefPtr& type : types)
            if (type->typeName() == name)
                return type.get();
        types.emplace_back(new MessageType(static_cast<int>(types.size()) + 1, name));
        return types.back().get();
    }
    std::vector<quarn::logic::message::MessageTypeRefPtr> types;
    RecordingMenu menu;
    // Declared after the menu, whose address it takes.
    MenuInputController controller{&menu};
};

TEST_F(MenuInputControllerTest, KeysNavigateAndLeaveMouseMode)
{
    struct Case
    {
        const char* type;
        int code;
        std::vector<int> moves;
        bool mouseMode;
    };
    // Key 120 has no direction, yet pressing it still ends the mouse mode. Releasing a key does
    // nothing at all.
    const Case cases[] = {{"keydown", 119, {0}, false}, {"keydown", 273, {0}, false}, {"keydown", 115, {1}, false},
                          {"keydown", 276, {2}, false}, {"keydown", 100, {3}, false}, {"keydown", 120, {}, false},
                          {"keyup", 119, {}, true}};
    for (const Case& test : cases) {
        menu.moves.clear();
        // Set back for each case; otherwise the first key press would decide the mode for the rest
        // of the table.
        menu.mouseMode = true;
        key(test.type, test.code);
        EXPECT_EQ(menu.moves, test.moves) << test.type << " " << test.code;
        EXPECT_EQ(menu.mouseMode, test.mouseMode) << test.type << " " << test.code;
    }
    // A suspended controller ignores everything.
    menu.moves.clear();
    controller.setSuspended(true);
    key("keydown", 119);
    EXPECT_TRUE(menu.moves.empty());
    // The last case left the mode on, so it would be off now if the suspended controller had
    // handled the key.
    EXPECT_TRUE(menu.mouseMode);
}

TEST_F(MenuInputControllerTest, AHeldStickMovesOnceUntilReleased)
{
    stick(1.0, 0.0);
    stick(1.0, 0.0);
    // A slightly shifted stick still counts as the same push, so the three messages give one move.
    stick(0.9, 0.1);
    EXPECT_EQ(menu.moves, (std::vector<int>{3}));
    EXPECT_FALSE(menu.mouseMode);
    // Back in the middle, the stick is free to move the menu again.
    stick(0.0, 0.0);
    stick(0.0, -1.0);
    stick(0.0, 1.0); // still held: no move
    stick(0.0, 0.0);
    stick(-1.0, 0.0);
    stick(0.0, 0.0);
    stick(0.0, 1.0);
    // Going straight from up to down added nothing, as the stick was not centred in between. The
    // same position does count as 1 after the last release.
    EXPECT_EQ(menu.moves, (std::vector<int>{3, 0, 2, 1}));
}

TEST_F(MenuInputControllerTest, OnlyAMovedMouseReturnsToMouseMode)
{
    // Gives the controller a position that later messages are compared with.
    mouseAt(10, 20);
    EXPECT_TRUE(menu.mouseMode);
    key("keydown", 274);
    EXPECT_FALSE(menu.mouseMode);
    // A message at the same place is no movement.
    mouseAt(10, 20);
    EXPECT_FALSE(menu.mouseMode);
    // One unit along x is enough, and further down one unit along y is too.
    mouseAt(11, 20);
    EXPECT_TRUE(menu.mouseMode);
    key("keydown", 274);
    mouseAt(11, 21);
    EXPECT_TRUE(menu.mouseMode);
    // The two key presses account for both moves; the mouse changes the mode but never the
    // selection here.
    EXPECT_EQ(menu.moves, (std::vector<int>{1, 1}));
}

// The pad's activate button presses the left mouse button and its release
// lets it go again, though the pad mapping counts a button released this
// frame as held.
TEST_F(MenuInputControllerTest, ThePadsActivateButtonClicksAndReleases)
{
    struct Buttons : quarn::input::InputHandler
    {
        void handleInputEvent(const quarn::input::InputEvent& event) override
        {
            if (event.kind == quarn::input::InputEvent::KIND_MOUSE_DOWN)
                seen.push_back("down");
            else if (event.kind == quarn::input::InputEvent::KIND_MOUSE_UP)
                seen.push_back("up");
        }
        std::vector<std::string> seen;
    } buttons;
    // Becomes the shared input manager, because the click reaches the handler through that one;
    // the controller is given only the menu.
    auto* input = new quarn::input::GenericInputManager;
    quarn::input::InputManager::setInstance(input);
    input->addNewDevice(quarn::input::Mouse::IDENTIFIER);
    input->devices();
    input->addInputHandler(&buttons);
    auto pad = [&](const char* type, quarn::input::ButtonState state) {
        quarn::input::JoystickState joystick;
        // Ten buttons with only the first one in use, so the others cannot cause a click.
        joystick.m_buttonStates.assign(10, quarn::input::MouseState::BUTTON_STATE_NONE);
        joystick.m_buttonStates[0] = state;
        quarn::input::JoystickMessage message(typeNamed(type), joystick, nullptr);
        controller.handleMessage(&message);
    };
    pad("joystickdown", quarn::input::MouseState::BUTTON_STATE_DOWN);
    // Sent with the state UP and not NONE, as this is the frame of the release itself.
    pad("joystickup", quarn::input::MouseState::BUTTON_STATE_UP);
    EXPECT_EQ(buttons.seen, (std::vector<std::string>{"down", "up"}));
    // The handler lives in this function, so it is taken off before the manager goes.
    input->removeInputHandler(&buttons);
    quarn::input::InputManager::destroyInputManager();
}

TEST(ParallelSpaceUpdaterTest, IntervalTable)
{
    struct Case
    {
        double delta;
        double lastStep;
        bool parallel;
        double target;
    };
    // Taking the last step as a share of the delta: run serially, 0.02 of 0.05 (40 percent)
    // already gives the coarser 0.02, while 10 percent keeps 1/150. In parallel, 40 and even 75
    // percent (0.0375) keep 1/150, and 80 percent (0.04) gives 0.02.
    const Case cases[] = {{1.0 / 60.0, 0.0, false, 1.0 / 150.0}, {0.05, 0.005, false, 1.0 / 150.0},
                          {0.05, 0.02, false, 0.02},             {0.05, 0.02, true, 1.0 / 150.0},
                          {0.05, 0.04, true, 0.02},              {0.05, 0.0375, true, 1.0 / 150.0}};
    for (const Case& test : cases)
        EXPECT_DOUBLE_EQ(ParallelSpaceUpdater::targetInterval(test.delta, test.lastStep, test.parallel), test.target)
            << test.delta << " " << test.lastStep << " " << test.parallel;
    // Within 0.00001 s the interval stays.
    EXPECT_EQ(ParallelSpaceUpdater::nextInterval(1.0 / 150.0, 1.0 / 150.0 + 0.00005), 1.0 / 150.0);
    // Otherwise the interval moves a tenth of the way to the target: 0.9 / 150 + 0.1 * 0.02 =
    // 0.006 + 0.002 = 0.008. In the case above a tenth of the way would be only 0.000005, so the
    // interval does not move at all.
    EXPECT_NEAR(ParallelSpaceUpdater::nextInterval(1.0 / 150.0, 0.02), 0.9 * (1.0 / 150.0) + 0.1 * 0.02, 1e-7);
}

TEST(ParallelSpaceUpdaterTest, AFailedHandOverFallsBackToSerialStepping)
{
    quarn::physics::SpaceRefPtr space(new quarn::physics::NullSpace());
    Stage level("level", "", true);
    level.setDeltaTime(0.02);
    ParallelSpaceUpdater updater(&level, space.get());
    updater.setParallel(true);
    quarn::test::LogCapture log;
    // The worker is started by the first parallel update and not by setParallel.
    updater.update(0.0, 0.0);
    EXPECT_TRUE(updater.isThreadRunning());
    EXPECT_NE(log.text().find("Starting thread 'physics'"), std::string::npos);
    // Waits for the step in progress, so that the failure armed next hits the hand-over of the
    // following update.
    updater.join();
    updater.failNextHandOver();
    updater.update(0.0, 0.0);
    // The failure turns the parallel mode off for good instead of retrying, and the worker is gone
    // as well.
    EXPECT_FALSE(updater.isParallel());
    EXPECT_FALSE(updater.isThreadRunning());
    EXPECT_NE(log.text().find("Parallel update failed, going back to sequential!"), std::string::npos);
    // There is no worker any more, so this update has to step the space in the calling thread.
    updater.update(0.0, 0.0);
    EXPECT_GT(updater.getLastStepDuration(), 0.0);
}

// A space whose step blocks until the test lets it go, and which tells when
// it is freed.
class BlockingSpace : public quarn::physics::NullSpace
{
public:
    // Both flags are references and are set from the step and the destructor, so they have to
    // outlive the space. They are atomic because the step runs in the worker while the test reads
    // them.
    BlockingSpace(std::shared_future<void> release, std::atomic<bool>& entered, std::atomic<bool>& freed)
        : m_release(std::move(release)), m_entered(entered), m_freed(freed)
    {
    }
    ~BlockingSpace() override { m_freed = true; }
    void step(double, double) override
    {
        // Set before the wait, so the test can tell that the worker is inside the step.
        m_entered = true;
        // Bounded, so that a broken updater fails the test instead of hanging it.
        m_release.wait_for(std::chrono::seconds(30));
    }

private:
    std::shared_future<void> m_release;
    std::atomic<bool>& m_entered;
    std::atomic<bool>& m_freed;
};

TEST(ParallelSpaceUpdaterTest, AWorkerPastTheStopTimeOutKeepsTheSpaceUntilItsStepEnds)
{
    std::promise<void> release;
    std::atomic<bool> entered{false};
    std::atomic<bool> freed{false};
    auto* space = new BlockingSpace(release.get_future().share(), entered, freed);
    // The test's own reference, which keeps the space alive while the updater is taken down.
    quarn::physics::SpaceRefPtr held(space);
    {
        auto level = std::make_unique<Stage>("level", "", true);
        level->setDeltaTime(0.02);
        auto updater = std::make_unique<ParallelSpaceUpdater>(level.get(), space);
        updater->setParallel(true);
        updater->update(0.0, 0.0);
        // Without this wait the updater could be destroyed before the step has begun, and the stop
        // might not run into its time-out.
        while (!entered)
            std::this_thread::yield();
        // The step outlasts the stop's time-out: the updater gives the worker
        // up instead of waiting on, and the level goes with it.
        quarn::test::LogCapture log;
        // Goes before the level, since it was given a plain pointer to it.
        updater.reset();
        level.reset();
        EXPECT_NE(log.text().find("Physics thread left running until its step ends"), std::string::npos);
    }
    // From here on only a reference held for the abandoned worker can keep the space alive.
    held = nullptr;
    EXPECT_EQ(ParallelSpaceUpdater::abandonedWorkers(), 1u);
    EXPECT_FALSE(freed) << "the space was freed under a stepping worker";
    release.set_value();
    // The worker ends on its own once its step returns; reaping never blocks.
    for (int i = 0; i < 3000 && ParallelSpaceUpdater::abandonedWorkers() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop asks up to 3000 times with at least a millisecond between, so a worker that never
    // ends fails the test after some seconds instead of hanging it.
    EXPECT_EQ(ParallelSpaceUpdater::abandonedWorkers(), 0u);
    // Checked right after the count reaches zero, so the space has to be released before its
    // worker stops being counted.
    EXPECT_TRUE(freed);
}

} // namespace
