/*
 * Covers the input manager as a replaceable single instance, and how it hands out device events,
 * keeps bindings and follows the current display. The first two tests use the static functions
 * alone and destroy the instance themselves; the others take the fixture's manager and its three
 * devices. Device calls reach handlers at once, while bindings react only when frame() runs an
 * update. The instance and the display are shared by the whole process, so a test that changes
 * them puts them back before it ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputbindingset.h"
#include "quarn/input/inputmanager.h"
#include "quarn/logic/action.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "tests/quarn/input/inputfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::input::test {
namespace {

// Copies the events in order of arrival, as the tests look at them after the device call has
// returned.
struct RecordingHandler : InputHandler
{
    std::vector<InputEvent> events;
    void handleInputEvent(const InputEvent& event) override { events.push_back(event); }
};

TEST(InputManagerLifeTest, FallsBackToTheNullManagerWithAKeyboardAndAMouse)
{
    // An instance left from elsewhere would be returned by instance() in place of the fallback, so
    // it goes first.
    InputManager::destroyInputManager();
    // Capturing starts before instance() is called, because the warning is logged while the
    // fallback is being made.
    quarn::test::LogCapture log;
    InputManager& manager = InputManager::instance();
    EXPECT_NE(dynamic_cast<NullInputManager*>(&manager), nullptr);
    EXPECT_TRUE(log.contains("Display implementation didn't create an input manager: using NULL input!"));
    ASSERT_EQ(manager.devices().size(), 2u);
    EXPECT_NE(manager.getGenericKeyboard(), nullptr);
    EXPECT_NE(manager.getGenericMouse(), nullptr);
    InputManager::destroyInputManager();
    // Asks exists() because instance() would make a new fallback.
    EXPECT_FALSE(InputManager::exists());
}

TEST(InputManagerLifeTest, CreatedByTypeNameAndOnlyFromInputManagerTypes)
{
    InputManager* made = InputManager::createInputManager("quarn::input::GenericInputManager");
    EXPECT_NE(dynamic_cast<GenericInputManager*>(made), nullptr);
    EXPECT_EQ(InputManager::createInputManager("quarn::input::GenericInputManager"), made) << "the same type stays";
    // Caught by hand, since the stack trace inside the exception is checked as well as its type.
    try {
        InputManager::createInputManager("no::such::Manager");
        ADD_FAILURE() << "made";
    } catch (const quarn::reflect::UnreflectedTypeException& error) {
        // Raised from the manager's own operation, not from the helper it uses.
        ASSERT_NE(error.getStackTrace(), nullptr);
        const auto& location = error.getStackTrace()->getFrame(0);
        EXPECT_NE(location.description.find("createInputManager"), std::string::npos) << location.description;
        EXPECT_NE(location.file.find("inputmanager"), std::string::npos) << location.file;
    }
    // Both names belong to classes, but a binding is no input manager, and InputManager is the
    // base class itself.
    EXPECT_THROW(InputManager::createInputManager("quarn::input::KeyInputBinding"), quarn::core::Exception);
    EXPECT_THROW(InputManager::createInputManager("quarn::input::InputManager"), quarn::core::Exception);
    EXPECT_EQ(&InputManager::instance(), made) << "a refused name leaves the instance";
    InputManager::destroyInputManager();
}

TEST_F(InputFixture, DeviceNamesForTheGenericManager)
{
    // Both spellings must give a device whose identifier equals "joystick3", so the case of the
    // name makes no difference.
    for (const char* name : {"JOYSTICK3", "joystick3"})
        EXPECT_EQ(manager->addNewDevice(quarn::core::Identifier(name))->identifier(),
                  quarn::core::Identifier("joystick3"));
    // One name lacks the number, one has a letter in its place, and one has another prefix. The
    // message repeats the name as it was given.
    for (const char* name : {"joystick", "joystickx", "gamepad1"}) {
        try {
            manager->addNewDevice(quarn::core::Identifier(name));
            ADD_FAILURE() << name << " was accepted";
        } catch (const quarn::core::Exception& e) {
            EXPECT_EQ(e.getMessage(), "Unknown device identifier: " + std::string(name));
        }
    }
    // SetUp already called devices(), which fixed the list at the keyboard, the mouse and
    // joystick0.
    EXPECT_EQ(manager->devices().size(), 3u) << "devices added after the first query are not listed";
}

TEST_F(InputFixture, HandlersGetEveryEventOncePerEntry)
{
    RecordingHandler twice, once;
    manager->addInputHandler(&twice);
    manager->addInputHandler(&twice);
    manager->addInputHandler(&once);
    mouse->move(3, 4);
    mouse->buttonDown(MouseState::BUTTON_RIGHT);
    // Two events for two entries make 4; the handler entered once gets 2.
    EXPECT_EQ(twice.events.size(), 4u);
    ASSERT_EQ(once.events.size(), 2u);
    EXPECT_EQ(once.events[1].kind, InputEvent::KIND_MOUSE_DOWN);
    EXPECT_EQ(once.events[1].first, 3) << "a button event still carries the last position";
    EXPECT_EQ(once.events[1].third, MouseState::BUTTON_RIGHT);
    // One call takes out both entries: had one stayed, the key event below would raise the count
    // to 5.
    manager->removeInputHandler(&twice);
    keyboard->keyDown(32);
    EXPECT_EQ(twice.events.size(), 4u);
    EXPECT_EQ(once.events.back().first, 32);
}

// The X server repeats a held key as presses alone: those say they repeat.
TEST_F(InputFixture, KeyDownEventsTellARepeatFromAPress)
{
    RecordingHandler handler;
    manager->addInputHandler(&handler);
    keyboard->keyDown(27);
    keyboard->keyDown(27);
    keyboard->keyUp(27);
    keyboard->keyDown(27);
    // The second field is 1 only for a press of a key that is already down, so the press after the
    // release gives 0 again.
    std::vector<std::int32_t> repeats;
    for (const InputEvent& event : handler.events)
        repeats.push_back(event.second);
    EXPECT_EQ(repeats, (std::vector<std::int32_t>{0, 1, 0, 0}));
    manager->removeInputHandler(&handler);
}

TEST_F(InputFixture, BindingsAreListedOnceAndRemovedWithAWarningWhenAbsent)
{
    InputBindingRefPtr binding(new KeyInputBinding);
    manager->addInputBinding(binding.get());
    manager->addInputBinding(binding.get());
    manager->addInputBinding(nullptr);
    EXPECT_EQ(manager->bindings().size(), 1u);
    manager->removeInputBinding(binding.get());
    // Capturing starts after the first removal, so the warning can only come from the second.
    quarn::test::LogCapture log;
    manager->removeInputBinding(binding.get());
    EXPECT_TRUE(log.contains("Attempt to remove input binding which doesn't belong to this input manager!"));
}

// An action that replaces the input manager while it updates.
class ReplaceManager : public quarn::logic::Action
{
public:
    // Runs while the old manager's update is still on the call stack, above the binding that
    // triggered it.
    void perform() override { InputManager::setInstance(new GenericInputManager); }
};

TEST_F(InputFixture, ReplacingTheManagerFromItsOwnUpdateWaitsForTheUpdateToEnd)
{
    quarn::core::RefPtr<KeyInputBinding> binding(new KeyInputBinding);
    binding->setDevice(keyboard);
    binding->setEventName(quarn::core::Identifier("space"));
    binding->setRepeatEvent(false);
    binding->setOnAction(new ReplaceManager);
    manager->addInputBinding(binding.get());
    // 32 is the key code of "space", the event name bound above.
    keyboard->keyDown(32);
    frame();
    // Only the address is compared; the old manager is not used through this pointer any more.
    EXPECT_NE(&InputManager::instance(), manager) << "replaced once the update returned";
    // TearDown does not need the member: it destroys whatever instance is installed, here the
    // replacement.
    manager = nullptr;
}

// The display a manager follows may be replaced while the manager lives (a
// new kernel makes its own): the manager follows the new one from its next
// frame, so the cursor still shows while the new window has no focus.
TEST_F(InputFixture, AManagerFollowsTheDisplayThatReplacedItsOwn)
{
    using quarn::graphics::Display;
    auto openDisplay = [] {
        auto* display = new quarn::graphics::NullDisplay;
        Display::setInstance(display);
        display->open(quarn::graphics::DisplayMode(64, 48, quarn::graphics::PixelFormat::RGBA8888));
        return display;
    };
    openDisplay();
    manager->setCursorVisible(false);
    // The manager takes up the first display in this frame, so the later one really is a change of
    // display.
    frame();
    quarn::graphics::NullDisplay* replacement = openDisplay();
    // Without this frame the manager would still follow the display that was replaced.
    frame();
    replacement->setActive(false);
    // The cursor was hidden on request, yet it shows while the window is inactive; the request
    // holds again once focus returns.
    EXPECT_TRUE(manager->isCursorVisible()) << "the new display's focus loss did not reach the manager";
    replacement->setActive(true);
    EXPECT_FALSE(manager->isCursorVisible());
    // The manager goes before the display it follows. TearDown then finds no instance left to
    // destroy.
    InputManager::destroyInputManager();
    Display::setInstance(nullptr);
}

TEST_F(InputFixture, BindingSetsSwapWholeListsAndRefuseThemselves)
{
    quarn::core::RefPtr<InputBindingSet> set(new InputBindingSet), outer(new InputBindingSet);
    InputBindingRefPtr a(new KeyInputBinding), b(new KeyInputBinding);
    manager->addInputBinding(a.get());
    manager->addInputBinding(b.get());
    // Takes the manager's current list into the set, so clearing the manager afterwards loses
    // nothing and loading restores a and b in order.
    set->saveBindings();
    manager->clearInputBindings();
    set->loadBindings();
    EXPECT_EQ(manager->bindings(), (std::vector<InputBindingRefPtr>{a, b}));

    quarn::test::LogCapture log;
    set->addInputBinding(set.get());
    EXPECT_EQ(log.text(), "") << "adding a set to itself does nothing and logs nothing";
    outer->addInputBinding(set.get());
    set->addInputBinding(outer.get());
    EXPECT_FALSE(set->contains(outer.get())) << "a set holding this one would make updates endless";
    // The set still holds a from saveBindings(), as loading does not empty it.
    set->addInputBinding(a.get());
    EXPECT_TRUE(log.contains("Attempt to add input binding which already belongs to this input binding set!"));
    // Outer holds the set, which holds a, but a binding nested that way does not count as outer's
    // own.
    outer->removeInputBinding(a.get());
    EXPECT_TRUE(log.contains("Attempt to remove input binding which doesn't belong to this input binding set!"));
}

} // namespace
} // namespace quarn::input::test
