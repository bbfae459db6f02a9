/*
 * Feeds scripted keyboard, mouse and pad input to an InputController and checks what reaches the
 * player's current state. The first fixture uses generic devices: a test changes a device, frame()
 * lets the manager turn that into messages and then lets the controller handle them, and the test
 * player writes each strategy call to a log as text. Bindings are read when the controller is
 * constructed, so settings and files must be in place before make(). The second fixture replaces
 * the generic pad with a scripted evdev device, to follow rumble strength down to the effects
 * uploaded. The registry and input manager are shared by the process, so both fixtures undo their
 * changes in TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/pellix/controllers/control.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/scenario/recordedcalls.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/openingamemenu.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/messagebindings.h"
#include "quarn/input/x11/padinputmanager.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "tests/apps/pebblewick/fakelevel.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/apps/pebblewick/pellix/controllers/playerinputsupport.h"
#include "tests/quarn/input/scriptedevdevsource.h"
#include "tests/support/logcapture.h"
#include "tests/support/nobodytoask.h"

namespace quarn::pebblewick::pellix::test {
namespace {

using controllers::Control;
using controllers::ControlRefPtr;
using controllers::InputController;
using controllers::InputControllerRefPtr;

// Every binding a fresh installation has; the pad's movement rows only show.
const std::map<std::string, std::string> DEFAULT_BINDINGS = {
    {"restart", "r"},         {"inventory", "i"},         {"forward", "w"},        {"backward", "s"},
    {"left", "a"},            {"right", "d"},             {"jump", "space"},       {"menu", "escape"},
    {"screenshot", "f12"},    {"radio_play_stop", "p"},   {"radio_skip", "n"},     {"use_laser", "LMB"},
    {"use_rocket", "e"},      {"use_rope", "RMB"},        {"hint", "h"},           {"restartPad", "BACK"},
    {"inventoryPad", "Y"},    {"forwardPad", "LS"},       {"backwardPad", "LS"},   {"leftPad", "LS"},
    {"rightPad", "LS"},       {"jumpPad", "A"},           {"menuPad", "START"},    {"screenshotPad", "GUIDE"},
    {"radio_play_stopPad", "RSB"}, {"radio_skipPad", "RB"}, {"use_laserPad", "LT"}, {"use_rocketPad", "X"},
    {"use_ropePad", "RT"},    {"hintPad", "LB"}};

constexpr int ARROW_LEFT = 276;
// Letter keys have their lower-case character as key code, which is why the tests also pass
// literals such as 'e' and 'j'.
constexpr int CODE_A = 'a';
constexpr int CODE_R = 'r';
constexpr int CODE_SPACE = 32;

class InputControllerTest : public quarn::test::UserFilesTest
{
protected:
    // Settings come first, then the manager with its three devices and a message binding for each,
    // then the player. The controller is left to make(), so a test can still change settings or
    // files.
    void SetUp() override
    {
        UserFilesTest::SetUp();
        settings::SettingsContainer& layer = registry().pushLayer("inputtest");
        for (const auto& [name, value] : DEFAULT_BINDINGS)
            layer.setValue("controls." + name, value);
        layer.setValue("input.rumble", "true");

        manager = new quarn::input::GenericInputManager;
        quarn::input::InputManager::setInstance(manager);
        keyboard = static_cast<quarn::input::GenericKeyboard*>(manager->addNewDevice(quarn::input::Keyboard::IDENTIFIER));
        mouse = static_cast<quarn::input::GenericMouse*>(manager->addNewDevice(quarn::input::Mouse::IDENTIFIER));
        pad = static_cast<quarn::input::GenericJoystick*>(manager->addNewDevice(quarn::core::Identifier("joystick0")));
        manager->devices();
        bind(new quarn::input::MessageKeyboardInputBinding, keyboard);
        bind(new quarn::input::MessageMouseInputBinding, mouse);
        bind(new quarn::input::MessageJoystickInputBinding("joystick0"), pad);
        // The first update meets the display and resets the devices once.
        manager->update(0.0, 0.0);

        player = new TestPellix;
        player->createTestStates();
        // Trigger states are static, so a trigger held at the end of one test would otherwise
        // still count as held in the next.
        InputController::resetTriggerStates();
        quarn::pebblewick::recordedFunctionCalls().clearCalls();
    }

    // The controller goes first because it was built on the player and the input manager; the
    // manager is destroyed before the settings layer is popped.
    void TearDown() override
    {
        controller = nullptr;
        player->clearStates();
        player = nullptr;
        quarn::input::InputManager::destroyInputManager();
        registry().popLayer("inputtest");
        UserFilesTest::TearDown();
    }

    static settings::SettingsRegistry& registry() { return kernel::Settings::registryMutable(); }

    void bind(quarn::input::InputBinding* binding, quarn::input::InputDevice* device)
    {
        binding->setDevice(device);
        manager->addInputBinding(binding);
    }

    // Builds a controller from the settings and the controls file as they are now. A second call
    // replaces the first controller and reads everything again, which the saving test uses to
    // check what reached the disk.
    InputController& make()
    {
        controller = new InputController(player.get());
        return *controller;
    }

    // One frame: the devices report, their messages queue, the controller
    // handles them.
    void frame()
    {
        // The manager must run first. The other way round, the controller would handle each input
        // a frame late.
        manager->update(time, 0.1);
        controller->update(time, 0.1);
        time += 0.1;
    }

    // Missing axes are filled with 0. Index 0 steers sideways, 1 forward and back, 4 is the left
    // trigger and 5 the right one. The whole set is replaced, so an axis left at 0 is thereby
    // released.
    void setAxes(std::vector<double> axes)
    {
        axes.resize(quarn::input::GenericJoystick::AXIS_COUNT, 0.0);
        pad->m_pendingAxes = axes;
        pad->m_changed = true;
    }

    // Changes one button and leaves the others, so several can be held together; the resize fills
    // with zeros only where the list was shorter.
    void setButton(int index, bool down)
    {
        pad->m_pendingButtons.resize(quarn::input::GenericJoystick::DEFAULT_BUTTON_COUNT, 0);
        pad->m_pendingButtons[index] = down ? 1 : 0;
    }

    // Swaps the lines out of the player, so each call returns what was logged since the previous
    // one. Calling it for no result clears the log.
    std::vector<std::string> takeLog()
    {
        std::vector<std::string> log;
        log.swap(player->log);
        return log;
    }

    static bool has(const std::vector<std::string>& log, const std::string& call)
    {
        return std::find(log.begin(), log.end(), call) != log.end();
    }

    // The folder is made first, as a stream does not create missing folders. The temporary stream
    // closes at the end of the statement, so a controller made afterwards reads the full text.
    void writeUserFile(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    quarn::input::GenericInputManager* manager = nullptr;
    quarn::input::GenericKeyboard* keyboard = nullptr;
    quarn::input::GenericMouse* mouse = nullptr;
    quarn::input::GenericJoystick* pad = nullptr;
    RefPtr<TestPellix> player;
    InputControllerRefPtr controller;
    double time = 0.0;
};

TEST_F(InputControllerTest, BindingsComeFromTheSettingsThenFromTheUsersControlsFile)
{
    // The file names jump alone, so this one key must change while the other keys and all pad
    // bindings stay as in the settings.
    writeUserFile(work / "controls.txt", "[controls]\njump = j\n");
    make();
    for (int action = 0; action < InputController::ACTION_COUNT; ++action) {
        const std::string name = InputController::ACTION_NAMES[action];
        EXPECT_EQ(controller->keyControlName(action), name == "jump" ? "j" : DEFAULT_BINDINGS.at(name)) << name;
        EXPECT_EQ(controller->padControlName(action), DEFAULT_BINDINGS.at(name + "Pad")) << name;
        ASSERT_NE(controller->getKeyControl(action), nullptr);
        EXPECT_EQ(controller->getKeyControl(action)->getAction(), name) << "pad and keys carry the plain action";
        EXPECT_EQ(controller->getPadControl(action)->getAction(), name);
    }
    EXPECT_TRUE(controller->getBindingsFile().hasValue("controls.jump"));
}

// Without a setting the name is empty and the control is null, and pressing the usual laser button
// must pass without a call or a crash. Jump is still bound, which shows that the controller goes
// on working.
TEST_F(InputControllerTest, AMissingKeyLeavesAnEmptyBindingThatMatchesNothing)
{
    registry().popLayer("inputtest");
    // The smaller layer takes the same name, so TearDown can still pop it.
    registry().pushLayer("inputtest").setValue("controls.jump", "space");
    make();
    EXPECT_EQ(controller->keyControlName(InputController::ACTION_USE_LASER), "");
    EXPECT_EQ(controller->getKeyControl(InputController::ACTION_USE_LASER), nullptr);
    mouse->buttonDown(0);
    frame();
    keyboard->keyDown(CODE_SPACE);
    frame();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"walk: jumpPressed"}));
}

// Buttons and keys are held for two frames.
TEST_F(InputControllerTest, KeysAndMouseButtonsReachTheCurrentStatesStrategy)
{
    make();
    keyboard->keyDown(CODE_SPACE);
    mouse->buttonDown(0);
    frame();
    frame();
    keyboard->keyUp(CODE_SPACE);
    mouse->buttonUp(0);
    frame();
    // The press comes in the first frame and the hold in the second. Jump reports being held,
    // while the laser reports its press and release and nothing between.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"walk: jumpPressed", "walk: press laser", "walk: jumpHeld",
                                                   "walk: jumpReleased", "walk: release laser"}));
    keyboard->keyDown('e');
    mouse->buttonDown(2);
    frame();
    frame();
    // A release goes to whichever state is current when the key comes up. The walk state saw the
    // press, so the tool state must cope with a release it has no press for.
    player->switchStateByFlag(TestPellix::TOOL);
    keyboard->keyUp('e');
    mouse->buttonUp(2);
    frame();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"walk: press rocket", "walk: press rope", "tool: release rocket",
                                                   "tool: release rope"}));
}

TEST_F(InputControllerTest, TheLeftArrowAlwaysMovesAndSoDoesTheBoundKey)
{
    make();
    keyboard->keyDown(ARROW_LEFT);
    frame();
    frame();
    frame();
    keyboard->keyUp(ARROW_LEFT);
    keyboard->keyDown(CODE_A);
    frame();
    frame();
    // Steering starts the frame after the press: three frames of arrow give two calls and two
    // frames of the bound key give one, three in all.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"walk: sideKey -1", "walk: sideKey -1", "walk: sideKey -1"}));

    // Rebinding "left" keeps the arrow moving.
    controller->setKeyControl(Control::fromName("j", "left"), InputController::ACTION_LEFT, "left");
    keyboard->keyUp(CODE_A);
    frame();
    frame();
    EXPECT_TRUE(takeLog().empty()) << "the old key no longer moves";
    keyboard->keyDown(ARROW_LEFT);
    frame();
    frame();
    keyboard->keyUp(ARROW_LEFT);
    keyboard->keyDown('j');
    frame();
    frame();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"walk: sideKey -1", "walk: sideKey -1"}));
}

// The triggers are axes with fixed meaning, left for the laser and right for the rope. The first
// half shows that no pad button fires the laser; the second moves the axes and expects one press
// and one release for each.
TEST_F(InputControllerTest, PadTriggersFireLaserAndRopeWhateverTheBindings)
{
    make();
    // "LT" is bound to the laser: no pad button fires it.
    // Every button but BACK, which would restart.
    for (int button = 0; button < quarn::input::GenericJoystick::DEFAULT_BUTTON_COUNT; ++button)
        setButton(button, button != 6);
    frame();
    frame();
    for (const std::string& call : takeLog())
        EXPECT_EQ(call.find("laser"), std::string::npos) << call;
    for (int button = 0; button < quarn::input::GenericJoystick::DEFAULT_BUTTON_COUNT; ++button)
        setButton(button, false);
    frame();
    // Throws away what the buttons logged, so the list below starts with the triggers.
    takeLog();

    setAxes({0, 0, 0, 0, 1.0, 0});
    frame();
    frame(); // still held: no second press
    // In one frame the left trigger goes back to 0 and the right one to 1, so the laser's release
    // and the rope's press arrive together.
    setAxes({0, 0, 0, 0, 0, 1.0});
    frame();
    setAxes({0, 0, 0, 0, 0, 0});
    frame();
    // Axis messages also log looking and steering, so only presses and releases are kept.
    std::vector<std::string> tools;
    for (const std::string& call : takeLog())
        if (call.find("press") != std::string::npos || call.find("release") != std::string::npos)
            tools.push_back(call);
    EXPECT_EQ(tools, (std::vector<std::string>{"walk: press laser", "walk: release laser", "walk: press rope",
                                               "walk: release rope"}));
    EXPECT_FALSE(controller->isKeyboardInUse());
}

TEST_F(InputControllerTest, SticksSteerAndLookWithThePadSensitivity)
{
    make();
    controller->setJoystickSensitivity(0.5f);
    setAxes({0.6, -0.6, 0.8, 0.0, 0.0, 1.0});
    frame();
    const std::vector<std::string> log = takeLog();
    // Stops here when there are too few lines, because the next checks index into the log.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].substr(0, 10), "walk: look");
    EXPECT_NE(log[0].find(" 0.5 10"), std::string::npos) << log[0] << ": right trigger busy, left not";
    EXPECT_EQ(log[0].back(), '1') << "the pad";
    EXPECT_EQ(log[1].substr(0, 15), "walk: sideAxis ");
    // Only the sign is checked, not how the stick's 0.6 is scaled. The 15 characters skipped are
    // the length of "walk: sideAxis ".
    EXPECT_GT(std::stof(log[1].substr(15)), 0.0f);
    EXPECT_EQ(log[2].substr(0, 18), "walk: forwardAxis ");
    EXPECT_GT(std::stof(log[2].substr(18)), 0.0f) << "stick up is forward";

    // Once the pad steered, a centred stick says so.
    setAxes({0, 0, 0, 0, 0, 0});
    // The zero has to be sent as a call of its own; without it the state would keep the last
    // steering value.
    frame();
    EXPECT_TRUE(has(takeLog(), "walk: sideAxis 0"));
}

// A button going down makes the controller look at every bound button, not just the new one. With
// A held and X pressed, jump is therefore reported as pressed a second time, next to the rocket.
// Code behind jumpPressed has to bear such repeats.
TEST_F(InputControllerTest, AButtonDownFiresEveryBoundActionWhoseButtonIsDown)
{
    make();
    setButton(0, true); // A: jump
    frame();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"walk: jumpPressed"}));
    setButton(2, true); // X: rocket, while A is still held
    frame();
    const std::vector<std::string> log = takeLog();
    EXPECT_TRUE(has(log, "walk: jumpPressed")) << "the held button's action fires again";
    EXPECT_TRUE(has(log, "walk: press rocket"));
    EXPECT_TRUE(has(log, "walk: jumpHeld"));
    frame();
    takeLog();
    setButton(0, false);
    setButton(2, false);
    frame();
    const std::vector<std::string> released = takeLog();
    EXPECT_TRUE(has(released, "walk: release rocket"));
    EXPECT_TRUE(has(released, "walk: jumpReleased"));
}

// The same action takes two ways. On the keyboard a dead player gets a laser press, which the dead
// state can take as a confirmation, and the state does not change. On the pad the switch to the
// restart state comes at once.
TEST_F(InputControllerTest, RestartWhileDeadConfirmsOnTheKeyboardAndRestartsOnThePad)
{
    make();
    keyboard->keyDown(CODE_R);
    frame();
    EXPECT_TRUE(player->stateIs(TestPellix::RESTART)) << "alive: the restart state";

    player->switchStateByFlag(TestPellix::DEAD);
    // The key must come up and be seen up for a frame, or the next keyDown would not count as a
    // new press.
    keyboard->keyUp(CODE_R);
    frame();
    takeLog();
    keyboard->keyDown(CODE_R);
    frame();
    EXPECT_TRUE(player->stateIs(TestPellix::DEAD));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"dead: press laser"}));

    setButton(6, true); // BACK: restart, no dead test on the pad
    frame();
    EXPECT_TRUE(player->stateIs(TestPellix::RESTART));
}

TEST_F(InputControllerTest, MouseMovesLookAndCaptureAnAbsoluteMouseOnce)
{
    make();
    controller->setMouseSensitivity(0.25f);
    controller->setInvertMouse(true);
    // Starts from an absolute mouse, so the first move has to capture it. The second move finds it
    // captured already, hence a single log line.
    manager->setRelativeMouse(false);
    quarn::test::LogCapture log;
    mouse->moveRelative(3, -2);
    frame();
    mouse->moveRelative(1, 1);
    mouse->buttonDown(2);
    frame();
    EXPECT_EQ(log.count("Mouse was set to absolute, capturing mouse"), 1u);
    EXPECT_TRUE(manager->isRelativeMouse());
    const std::vector<std::string> calls = takeLog();
    ASSERT_FALSE(calls.empty());
    // The movement goes on as it came, 3 and -2. Sensitivity and inversion are handed over beside
    // it and not worked into the numbers.
    EXPECT_EQ(calls.front(), "walk: look 3 -2 0.25 001 2");
    EXPECT_TRUE(has(calls, "walk: look 1 1 0.25 011 2")) << "the right button is held now";
}

// A key pressed while the controller is disabled is dropped and not kept for later. After enable()
// the key is still down, so the next frame reports jumpHeld without a jumpPressed before it;
// states must not count on having seen the press.
TEST_F(InputControllerTest, EnableCapturesTheMouseAndDisableReleasesItAndDropsInput)
{
    make();
    controller->disable();
    EXPECT_FALSE(manager->isRelativeMouse());
    keyboard->keyDown(CODE_SPACE);
    frame();
    EXPECT_TRUE(takeLog().empty());
    controller->enable();
    EXPECT_TRUE(manager->isRelativeMouse());
    frame();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"walk: jumpHeld"}));
}

TEST_F(InputControllerTest, WithoutAStateOrStrategyInputChangesNothing)
{
    // The states go before the controller is made, so it meets a player without a current state
    // from its first frame. All three devices send something, to cover each path.
    player->clearStates();
    make();
    keyboard->keyDown(CODE_SPACE);
    setAxes({0.5, 0.5, 0.5, 0.5, 1.0, 1.0});
    mouse->moveRelative(4, 4);
    frame();
    EXPECT_TRUE(takeLog().empty());
}

// At namespace scope because the opener below captures nothing and still has to count. The test
// sets it back to 0 before use.
int menuOpenings = 0;

TEST_F(InputControllerTest, TheInventoryKeyOpensTheInGameMenu)
{
    make();
    menuOpenings = 0;
    quarn::pebblewick::setIngameMenuOpener([](quarn::pebblewick::Stage* level) {
        // No stage manager here, so no level to open it over.
        EXPECT_EQ(level, nullptr);
        ++menuOpenings;
    });
    keyboard->keyDown('i');
    frame();
    // The opener is registered globally, so it is taken out again before later tests can reach it.
    quarn::pebblewick::setIngameMenuOpener(nullptr);
    EXPECT_EQ(menuOpenings, 1);
}

// The setters change the bindings in memory, and saveControls() writes them. The saved file must
// appear in one piece: the new text goes to a temporary file that is then renamed over the old
// one.
TEST_F(InputControllerTest, MenuChangesAreSavedByRenamingATemporaryFile)
{
    const std::filesystem::path file = work / "controls.txt";
    writeUserFile(file, "[controls]\njump = j\n");
    make();
    controller->setKeyControl(Control::fromName("k", "jump"), InputController::ACTION_JUMP, "jump");
    controller->setPadControl(Control::fromName("B", "jump"), InputController::ACTION_JUMP, "jumpPad");
    EXPECT_EQ(controller->keyControlName(InputController::ACTION_JUMP), "k");
    std::ifstream before(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), "[controls]\njump = j\n")
        << "nothing reaches the disk before saving";

    // A reader holding the old file keeps it whole: the new one is renamed
    // over it rather than written into it.
    const std::filesystem::path held = scratch / "held";
    // Both names lead to the same file on disk. Writing in place would change the text under both,
    // whereas a rename gives controls.txt a new file and leaves the old text under the held name.
    // That name lies outside the working folder, so the check for leftovers does not meet it.
    std::filesystem::create_hard_link(file, held);
    controller->saveControls();
    std::ifstream old(held);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "[controls]\njump = j\n");
    for (const auto& entry : std::filesystem::directory_iterator(work))
        EXPECT_EQ(entry.path().filename(), "controls.txt") << "no temporary file is left";

    // A new controller reads the bindings from disk, so these names can no longer come from the
    // first one's memory.
    make();
    EXPECT_EQ(controller->keyControlName(InputController::ACTION_JUMP), "k");
    EXPECT_EQ(controller->padControlName(InputController::ACTION_JUMP), "B");
}

TEST_F(InputControllerTest, SavingWithoutAControlsFileMakesOneAmongTheUsersFiles)
{
    make();
    // A mouse button is a valid choice here: the key controls of an action cover keyboard and
    // mouse alike.
    controller->setKeyControl(Control::fromName("LMB", "jump"), InputController::ACTION_JUMP, "jump");
    controller->saveControls();
    const std::string path = kernel::filesystem::findUserDataFile("controls.txt");
    ASSERT_FALSE(path.empty());
    settings::SettingsContainer saved;
    saved.loadFromFile(path);
    EXPECT_EQ(saved.getValue("controls.jump"), "LMB");
    // Writing out every binding would freeze today's defaults in the user's file; with one entry,
    // later changes to the defaults still get through.
    EXPECT_EQ(saved.getValues().size(), 1u) << "only what the menu changed";
}

TEST_F(InputControllerTest, AFailedSaveTellsThePlayerWhichFileAndWhy)
{
    make();
    // A directory where the temporary file would go makes the write fail.
    std::filesystem::create_directories(work / "controls.txt.tmp");
    controller->setKeyControl(Control::fromName("k", "jump"), InputController::ACTION_JUMP, "jump");
    quarn::test::LogCapture log;
    // The message is read from standard error, so capturing starts before the save and ends after
    // the scoped helper is gone.
    testing::internal::CaptureStderr();
    {
        quarn::test::NobodyToAsk nobody;
        controller->saveControls();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("Failed to save controls: File not writable: Is a directory (in 'controls.txt')"),
              std::string::npos)
        << told;
    EXPECT_FALSE(std::filesystem::exists(work / "controls.txt"));
}

// A fake level that owns a scenario, so that calls meant for the level's scenario are recorded
// where a test can read them.
class ScenarioLevel : public quarn::pebblewick::test::FakeLevel
{
public:
    Scenario* getScenario() override { return scenario.get(); }
    ScenarioRefPtr scenario{new Scenario(nullptr)};
};

TEST_F(InputControllerTest, RadioAndHintKeysAskTheLevelsScenario)
{
    ScenarioLevel level;
    // Makes the level the one the controller finds. It is declared after the level and so goes
    // away first.
    quarn::pebblewick::test::FakeStageControl stages(&level);
    make();
    keyboard->keyDown('p');
    frame();
    keyboard->keyUp('p');
    keyboard->keyDown('h');
    frame();
    EXPECT_EQ(level.scenario->calls(),
              (std::vector<std::string>{"toggleRadio()", "showBubbleText(radio, , 1)"}))
        << "no hints configured: an empty hint";
}

// Names an action's control for display. Before any input the keyboard counts as in use, so
// use_laser gives LMB; after a pad button it gives LT. Movement lists the four keys and the stick
// together whichever device is in use, and an unknown action gives an empty text.
TEST_F(InputControllerTest, ControlNamesForActionsFollowTheDeviceInUse)
{
    make();
    EXPECT_EQ(controller->controlNameForAction("use_laser"), L"LMB");
    EXPECT_EQ(controller->controlNameForAction("move"), L"w a s d or LS");
    EXPECT_EQ(controller->controlNameForAction("nothing"), L"");

    ScenarioLevel level;
    quarn::pebblewick::test::FakeStageControl stages(&level);
    // The joining word is looked up by the hash of "or", so a table entry changes it; before there
    // was a level, the English word was used as it is.
    level.scenario->editLanguageTable()[hashText("or")] = L"oder";
    setButton(1, true);
    frame();
    ASSERT_FALSE(controller->isKeyboardInUse());
    EXPECT_EQ(controller->controlNameForAction("use_laser"), L"LT");
    EXPECT_EQ(controller->controlNameForAction("movePad"), L"w a s d oder LS") << "the same for both devices";
}

} // namespace
} // namespace quarn::pebblewick::pellix::test

namespace quarn::pebblewick::pellix::test {
namespace {

using controllers::InputController;
using controllers::InputControllerRefPtr;
using quarn::input::test::ScriptedEvdevSource;

// A console pad with motors on a scripted /dev/input that records what the
// force feedback was told.
class RumbleTest : public quarn::test::UserFilesTest
{
protected:
    // The scripted source has to be in place before the manager is made, because the manager finds
    // its pads through it. Sticks report from -32768 to 32767 and triggers from 0 to 255.
    void SetUp() override
    {
        UserFilesTest::SetUp();
        registry().pushLayer("rumbletest").setValue("controls.jumpPad", "A");
        source = std::make_shared<ScriptedEvdevSource>();
        quarn::input::x11::setEvdevSource(source);
        device = &source->add("xpad",
                              {BTN_A, BTN_B, BTN_X, BTN_Y, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL,
                               BTN_THUMBR},
                              {{ABS_X, -32768, 32767}, {ABS_Y, -32768, 32767}, {ABS_Z, 0, 255},
                               {ABS_RX, -32768, 32767}, {ABS_RY, -32768, 32767}, {ABS_RZ, 0, 255}});
        device->vendor = 0x045E;
        device->product = 0x028E;
        device->rumble = true;
        manager = new quarn::input::x11::PadInputManager;
        quarn::input::InputManager::setInstance(manager);
        auto* binding = new quarn::input::MessageJoystickInputBinding("joystick0");
        binding->setDevice(manager->devices().front().get());
        manager->addInputBinding(binding);
        manager->update(0.0, 0.0);
        player = new TestPellix;
        player->createTestStates();
    }
    // The manager is destroyed while its source is still set, and the source is taken away
    // afterwards.
    void TearDown() override
    {
        controller = nullptr;
        player->clearStates();
        player = nullptr;
        quarn::input::InputManager::destroyInputManager();
        quarn::input::x11::setEvdevSource(nullptr);
        registry().popLayer("rumbletest");
        UserFilesTest::TearDown();
    }
    static settings::SettingsRegistry& registry() { return kernel::Settings::registryMutable(); }

    // The rumble setting is written before the controller is made. A failed assertion leaves this
    // helper but not the calling test.
    void make(bool rumble)
    {
        registry().findLayer("rumbletest")->setValue("input.rumble", rumble ? "1" : "0");
        controller = new InputController(player.get());
        ASSERT_NE(controller->getJoystick(), nullptr);
    }
    void frame()
    {
        manager->update(0.0, 0.1);
        controller->update(0.0, 0.1);
    }
    // The pad speaks: the player uses it from now on.
    void pressPadButton()
    {
        // Evdev delivers changes in packets: the key event counts once the SYN_REPORT after it
        // arrives.
        source->push(*device, EV_KEY, BTN_A, 1);
        source->push(*device, EV_SYN, SYN_REPORT, 0);
        frame();
    }
    // This manager has no keyboard, so the message is built by hand and given straight to the
    // controller. The key itself does not matter, only that a keyboard spoke.
    void pressKey()
    {
        quarn::logic::message::MessageType* type =
            quarn::logic::message::MessageTypeRegistry::instance().registerMessageType("keydown");
        quarn::input::KeyState key;
        key.keyCode = 'q';
        key.keyStatus = 1; // down this frame (the evdev header takes the enumerator's name)
        quarn::logic::message::MessageRefPtr message = new quarn::input::KeyboardMessage(type, key);
        controller->handleMessage(message.get());
    }
    // One entry per uploaded effect, in order. A strength that does not change the motor's speed
    // uploads nothing new and leaves no entry.
    std::vector<int> strongMagnitudes() const
    {
        std::vector<int> out;
        for (const ff_effect& effect : device->uploads)
            out.push_back(effect.u.rumble.strong_magnitude);
        return out;
    }

    std::shared_ptr<ScriptedEvdevSource> source;
    ScriptedEvdevSource::Device* device = nullptr;
    quarn::input::InputManager* manager = nullptr;
    RefPtr<TestPellix> player;
    InputControllerRefPtr controller;
};

TEST_F(RumbleTest, AStrongRumbleHoldsTheMotorFullThenFadesAway)
{
    make(true);
    pressPadButton();
    ASSERT_FALSE(controller->isKeyboardInUse());
    ASSERT_TRUE(device->uploads.empty());

    controller->rumble(25.0f);
    // A weaker rumble during a stronger one is ignored, so the strength stays at 25.
    controller->rumble(3.0f); // never lowers it
    std::vector<float> strengths;
    for (int i = 0; i < 6; ++i) {
        frame();
        strengths.push_back(controller->getRumbleStrength());
    }
    // Strong values lose 4 a frame, from 25 down to 9; below that each frame keeps 60 percent, so
    // 9 becomes 5.4 and then 3.24.
    const std::vector<float> expected = {21.0f, 17.0f, 13.0f, 9.0f, 5.4f, 3.24f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(strengths[i], expected[i], 1e-4f) << i;
    // The motor gets the strength from before the frame's decay, divided by 10 and capped at full
    // speed. So 25, 21, 17 and 13 share one upload of 65535, 9 gives nine tenths of that, 58981,
    // and 5.4 gives 35388.
    EXPECT_EQ(strongMagnitudes(), (std::vector<int>{65535, 58981, 35388}));
    EXPECT_EQ(controller->getJoystick()->joystickState().m_motorSpeeds[1], 0) << "the second motor stays";
    // Long enough for the fade to run out, after which the motor must get a real stop and not just
    // a very small speed.
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_LT(controller->getRumbleStrength(), 0.01f);
    EXPECT_EQ(controller->getJoystick()->joystickState().m_motorSpeeds[0], 0);
    ASSERT_FALSE(device->writes.empty());
    EXPECT_EQ(device->writes.back().value, 0) << "the motor stops at the end";
}

TEST_F(RumbleTest, AKeyStopsTheMotorAndTheSettingKeepsItStill)
{
    make(true);
    pressPadButton();
    controller->rumble(25.0f);
    frame();
    ASSERT_EQ(strongMagnitudes(), (std::vector<int>{65535}));
    // A key makes the keyboard the device in use, and the frame after it stops the motor although
    // strength is left.
    pressKey();
    frame();
    EXPECT_EQ(controller->getJoystick()->joystickState().m_motorSpeeds[0], 0);
    EXPECT_EQ(device->writes.back().value, 0);

    controller = nullptr;
    // Clears what the first half uploaded, so an empty list at the end speaks for the second
    // controller alone.
    device->uploads.clear();
    make(false);
    pressPadButton();
    controller->rumble(25.0f);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(device->uploads.empty()) << "rumble switched off";
}

TEST_F(RumbleTest, DisablingTheControllerStopsTheMotor)
{
    make(true);
    pressPadButton();
    controller->rumble(25.0f);
    frame();
    // No frame follows, so disable() has to stop the motor itself; a disabled controller could not
    // be relied on to do it in a later update.
    controller->disable();
    EXPECT_EQ(controller->getJoystick()->joystickState().m_motorSpeeds[0], 0);
    EXPECT_EQ(device->writes.back().value, 0);
}

} // namespace
} // namespace quarn::pebblewick::pellix::test
