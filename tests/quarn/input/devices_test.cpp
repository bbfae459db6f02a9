#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quarn/input/genericdevices.h"
#include "quarn/input/inputbinding.h"
#include "quarn/input/joystickmapping.h"
#include "tests/quarn/input/inputfixture.h"

namespace quarn::input::test {
namespace {

using States = std::vector<ButtonState>;

// The button-state step over a few frames of one button.
TEST(ButtonStateTest, StepsFromThePendingFlags)
{
    struct Case
    {
        std::vector<int> pressed;
        States expected;
    };
    const Case cases[] = {
        {{1, 1, 1, 0, 0}, {BUTTON_STATE_DOWN, BUTTON_STATE_PRESSED, BUTTON_STATE_PRESSED, BUTTON_STATE_UP,
                           BUTTON_STATE_NONE}},
        // Held for one poll only: its release still shows.
        {{1, 0, 1}, {BUTTON_STATE_DOWN, BUTTON_STATE_UP, BUTTON_STATE_PRESSED}},
        {{1, 0, 0}, {BUTTON_STATE_DOWN, BUTTON_STATE_UP, BUTTON_STATE_NONE}},
        {{1, 1, 0, 1}, {BUTTON_STATE_DOWN, BUTTON_STATE_PRESSED, BUTTON_STATE_UP, BUTTON_STATE_PRESSED}},
    };
    for (const Case& entry : cases) {
        ButtonStateList current(1, BUTTON_STATE_NONE), previous(1, BUTTON_STATE_NONE);
        States seen;
        for (int pressed : entry.pressed) {
            stepButtonStates(current, previous, {static_cast<std::uint8_t>(pressed)});
            seen.push_back(current[0]);
        }
        EXPECT_EQ(seen, entry.expected);
    }
}

// A state outside the four (a script may write any number) steps as one that
// is neither none nor held; a longer pending list adds buttons that were up.
TEST(ButtonStateTest, StrangeStatesAndNewButtons)
{
    ButtonStateList current{static_cast<ButtonState>(7), static_cast<ButtonState>(-1)};
    ButtonStateList previous;
    stepButtonStates(current, previous, {1, 0});
    EXPECT_EQ(current, (States{BUTTON_STATE_PRESSED, BUTTON_STATE_NONE}));
    stepButtonStates(current, previous, {1, 1, 1});
    EXPECT_EQ(current, (States{BUTTON_STATE_PRESSED, BUTTON_STATE_DOWN, BUTTON_STATE_DOWN}));
    EXPECT_EQ(previous, (States{BUTTON_STATE_PRESSED, BUTTON_STATE_NONE, BUTTON_STATE_NONE}));
}

// Every press triggers once without repeat, also one that follows a release
// at once, where the state steps from UP straight to DOWN. Each frame lists
// what happened before its poll: p press, r release.
TEST_F(InputFixture, EveryPressTriggersOnce)
{
    struct Counter : AbstractKeyInputBinding
    {
        using AbstractKeyInputBinding::AbstractKeyInputBinding;
        int presses = 0;
        void triggerOn() override { ++presses; }
    };
    struct Case
    {
        std::vector<std::string> frames;
        int presses;
    };
    const Case cases[] = {
        {{"pr", "", "pr", "", "pr", "", "pr", ""}, 4}, // quick clicks: DOWN UP DOWN UP ...
        {{"p", "rp", "", "r", ""}, 2},                // let go and pressed again within one poll
        {{"pr", "p", "", "r"}, 2},
        {{"p", "", "r", "", "p", "r", ""}, 2},
        {{"p", "", "", "r", ""}, 1},
    };
    for (const Case& entry : cases) {
        quarn::core::RefPtr<Counter> binding(new Counter(Mouse::IDENTIFIER, quarn::core::Identifier("button1")));
        binding->setRepeatEvent(false);
        manager->addInputBinding(binding.get());
        int mousePresses = 0;
        int padPresses = 0;
        int keyPresses = 0;
        for (const std::string& events : entry.frames) {
            for (char c : events) {
                c == 'p' ? mouse->buttonDown(0) : mouse->buttonUp(0);
                pad->setPendingButton(1, c == 'p');
                c == 'p' ? keyboard->keyDown(27) : keyboard->keyUp(27);
            }
            frame();
            mousePresses += mouse->mouseState().buttonPressed(0, false);
            padPresses += pad->joystickState().buttonPressed(1, false);
            keyPresses += keyboard->keyboardState().keyDown(27);
        }
        EXPECT_EQ(keyPresses, entry.presses) << ::testing::PrintToString(entry.frames);
        EXPECT_EQ(mousePresses, entry.presses) << ::testing::PrintToString(entry.frames);
        EXPECT_EQ(binding->presses, entry.presses) << ::testing::PrintToString(entry.frames);
        EXPECT_EQ(padPresses, entry.presses) << ::testing::PrintToString(entry.frames);
        manager->removeInputBinding(binding.get());
        frame(); // all let go: the next case starts from none
        frame();
    }
}

// A viewport change resets the devices: one that comes in the same pump as
// a tap, after it and before the poll (the window resized or a display
// reopened during a slow frame), must not swallow the tap.
TEST_F(InputFixture, APressBeforeAViewportChangeStillCounts)
{
    frame();
    keyboard->keyDown(27);
    keyboard->keyUp(27);
    mouse->buttonDown(0);
    mouse->buttonUp(0);
    manager->viewportChanged(800, 600, nullptr);
    frame();
    EXPECT_TRUE(keyboard->keyboardState().keyDown(27));
    EXPECT_TRUE(mouse->mouseState().buttonPressed(0, false));
    frame();
    EXPECT_TRUE(keyboard->keyboardState().keyUp(27)) << "the tap's release follows";
    EXPECT_FALSE(keyboard->keyboardState().keyPressed(27));
    frame();
    EXPECT_FALSE(keyboard->keyboardState().keyDown(27)) << "counted once";
}

// A key held when the devices are reset is forgotten: the next poll shows it
// going up, so that whoever waits for its release (a grab that binds the
// key, a key that stands in for a click) hears of it; its real release
// later changes nothing, and the next press counts.
TEST_F(InputFixture, AKeyHeldAcrossAViewportChangeShowsGoingUp)
{
    keyboard->keyDown(27);
    frame();
    frame();
    manager->viewportChanged(800, 600, nullptr);
    EXPECT_FALSE(keyboard->keyboardState().keyDown(27)) << "no new press before the poll";
    frame();
    EXPECT_TRUE(keyboard->keyboardState().keyUp(27));
    keyboard->keyUp(27);
    frame();
    EXPECT_FALSE(keyboard->keyboardState().keyUp(27)) << "the release told once";
    keyboard->keyDown(27);
    frame();
    EXPECT_TRUE(keyboard->keyboardState().keyDown(27)) << "the next press counts";
}

// A mouse button held when the devices are reset is forgotten as a key is:
// it shows going up, never pressed anew, and its next click counts once.
TEST_F(InputFixture, AButtonHeldAcrossAViewportChangeIsNoNewClick)
{
    const auto state = [&] { return mouse->mouseState().m_buttonStates[0]; };
    mouse->buttonDown(0);
    frame();
    frame();
    manager->viewportChanged(800, 600, nullptr);
    frame();
    EXPECT_FALSE(mouse->mouseState().buttonPressed(0, false)) << "the held button clicked again";
    EXPECT_EQ(state(), BUTTON_STATE_UP);
    mouse->buttonUp(0);
    frame();
    EXPECT_EQ(state(), BUTTON_STATE_NONE);
    mouse->buttonDown(0);
    frame();
    EXPECT_TRUE(mouse->mouseState().buttonPressed(0, false)) << "the next click counts";
}

TEST_F(InputFixture, GenericDevicesReportThroughTheirStates)
{
    keyboard->keyDown(97);
    mouse->buttonDown(MouseState::BUTTON_LEFT);
    mouse->move(10, 20);
    frame();
    EXPECT_TRUE(keyboard->keyboardState().keyDown(97));
    EXPECT_TRUE(keyboard->keyboardState().triggered(quarn::core::Identifier("a"), false));
    EXPECT_TRUE(mouse->mouseState().buttonPressed(0, false));
    EXPECT_EQ(mouse->mouseState().m_axisStates, (AxisStateList{10, 20, 0}));
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates, (AxisStateList{10, 20, 0}));
    EXPECT_FALSE(mouse->mouseState().m_unchanged);

    frame();
    EXPECT_FALSE(keyboard->keyboardState().keyDown(97)) << "down only in the first frame";
    EXPECT_TRUE(keyboard->keyboardState().keyPressed(97));
    EXPECT_TRUE(mouse->mouseState().triggered(quarn::core::Identifier("button1"), true));
    EXPECT_FALSE(mouse->mouseState().triggered(quarn::core::Identifier("button1"), false));
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates, (AxisStateList{0, 0, 0}));
    EXPECT_TRUE(mouse->mouseState().m_unchanged);

    keyboard->keyUp(97);
    mouse->moveRelative(5, -5);
    frame();
    EXPECT_TRUE(keyboard->keyboardState().keyUp(97));
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates, (AxisStateList{5, -5, 0}));
}

TEST_F(InputFixture, OutOfRangeKeysAndButtonsChangeNothingPending)
{
    keyboard->keyDown(323);
    keyboard->keyDown(-1);
    mouse->buttonDown(3);
    mouse->buttonDown(-2);
    frame();
    EXPECT_TRUE(keyboard->keyboardState().m_keys.empty());
    for (ButtonState state : mouse->mouseState().m_buttonStates)
        EXPECT_EQ(state, BUTTON_STATE_NONE);
}

TEST_F(InputFixture, JoystickAxesArriveWhenTheBackEndReportsThem)
{
    EXPECT_EQ(pad->identifier(), quarn::core::Identifier("joystick0"));
    EXPECT_EQ(pad->joystickState().numButtons(), GenericJoystick::DEFAULT_BUTTON_COUNT);
    pad->m_pendingAxes[0] = 0.5;
    pad->m_pendingButtons[2] = 1;
    frame();
    EXPECT_EQ(pad->joystickState().getAxisPosition(0), 0.0) << "no report yet";
    EXPECT_TRUE(pad->joystickState().buttonPressed(2, false));
    pad->m_pendingAxes[0] = 0.5;
    pad->m_changed = true;
    frame();
    EXPECT_EQ(pad->joystickState().getAxisPosition(0), 0.5);
    EXPECT_FALSE(pad->joystickState().m_unchanged);
    EXPECT_EQ(pad->joystickState().getAxisPosition(99), 0.0);
}

TEST(JoystickMappingTest, DeadZonesSharedTriggerAndButtons)
{
    JoystickState state;
    state.m_axes = {0.05, 0.0, 0.6, 0.8, -0.55, 0.0};
    state.m_buttonStates = {BUTTON_STATE_NONE, BUTTON_STATE_PRESSED, BUTTON_STATE_UP};
    JoystickMapping mapping;
    mapping.m_axes[5] = 4; // both triggers on one axis
    mapping.m_buttons[3] = -1;
    JoystickMapping::Output out;
    mapping.apply(state, out);
    EXPECT_EQ(out.axes[0], 0.0) << "inside the radial dead zone";
    EXPECT_EQ(out.axes[1], 0.0);
    // Length 1: scaled to (1 - 0.1) / 0.9 = 1 along its direction.
    EXPECT_NEAR(out.axes[2], 0.6, 1e-12);
    EXPECT_NEAR(out.axes[3], 0.8, 1e-12);
    EXPECT_EQ(out.axes[4], 0.0) << "the negative half belongs to the other trigger";
    EXPECT_NEAR(out.axes[5], (0.55 - 0.1) / 0.9, 1e-12);
    EXPECT_FALSE(out.buttons[0]);
    EXPECT_TRUE(out.buttons[1]);
    EXPECT_TRUE(out.buttons[2]) << "a button that went up this frame still counts";
    EXPECT_FALSE(out.buttons[3]);
    EXPECT_FALSE(out.buttons[14]);
}

} // namespace
} // namespace quarn::input::test
