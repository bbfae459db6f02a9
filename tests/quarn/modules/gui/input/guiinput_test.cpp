/*
 * Feeds keyboard and mouse input to the GUI by both routes, as messages to a GuiInputController
 * and as raw events to a GuiInputHandler, and checks which windows hear of it. Keys start at the
 * focused field and climb to the frame around it until a window answers true; mouse buttons go to
 * the window last hit by a move. Both windows write to one shared log, so its length counts
 * deliveries and its order shows the path. The controller reads its time from the fixture's clock,
 * which makes key repeats exact. The last test calls the window intersector directly with rays of
 * its own.
 */
#include <gtest/gtest.h>
#include <array>

#include <string>
#include <vector>

#include "quarn/input/genericdevices.h"
#include "quarn/input/inputevent.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/inputstate.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/input/guiinputcontroller.h"
#include "quarn/modules/gui/input/guiinputhandler.h"
#include "quarn/modules/gui/input/modifierkeys.h"
#include "quarn/modules/gui/input/windowintersector.h"
#include "quarn/modules/gui/view/statictext.h"
#include "quarn/modules/gui/view/window.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using quarn::input::BUTTON_STATE_DOWN;
using quarn::input::BUTTON_STATE_NONE;
using quarn::input::BUTTON_STATE_UP;
using quarn::input::KeyState;
using quarn::input::MouseState;
using quarn::logic::message::MessageType;
using test::makeWindow;

// Records keys and left-button notifications; answers true for its key.
class KeyWindow : public Window
{
public:
    KeyWindow(std::vector<std::string>* log, std::int32_t consumes) : m_log(log), m_consumes(consumes) {}
    // The key is logged before the answer, so a window that lets a key pass still shows up in the
    // log. A false answer sends the key on to the parent window.
    bool onKey(std::int32_t key) override
    {
        m_log->push_back(getName() + ":" + std::to_string(key));
        return key == m_consumes;
    }
    void onLeftDown() override { m_log->push_back(getName() + ":down"); }
    void onLeftUp() override { m_log->push_back(getName() + ":up"); }

private:
    std::vector<std::string>* m_log;
    std::int32_t m_consumes;
};

// A frame holding a text field, both on a scene root, the field focused;
// the manager has a GUI camera and scene, and a controller on a clock the
// test sets.
class GuiInputTest : public test::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        scene = new quarn::objects::Node;
        frame = makeWindow<KeyWindow>("frame", 200, 100, &log, 1);
        field = makeWindow<KeyWindow>("field", 100, 20, &log, 2);
        frame->setTranslationXYZ(100, -100, 0);
        // Relative to the frame, so the field covers pixels (110..210, 110..130) inside the
        // frame's (100..300, 100..200). Its z of 1 puts it in front, and the mouse finds it first.
        field->setTranslationXYZ(10, -10, 1);
        scene->addChild(frame.get());
        frame->addChild(field.get());
        manager().createGuiCamera(800, 600);
        manager().setGuiScene(scene.get());
        manager().setFocusWindow(field.get());
        controller = new GuiInputController;
        controller->setGuiManager(&manager());
        // The function reads the member at each call, so a test moves time on just by assigning
        // now.
        controller->setClock([this] { return now; });
    }
    void TearDown() override
    {
        manager().setLeftMouseButton(false);
        manager().setGuiScene(nullptr);
        manager().setGuiCamera(nullptr);
        GuiTest::TearDown();
    }
    static GuiManager& manager() { return GuiManager::getInstance(); }

    // Sends one keyboard message straight to the controller. The type and the message live on the
    // stack, which is enough as long as receive finishes with them before it returns.
    void key(const char* type, std::int32_t code)
    {
        MessageType messageType(1, type);
        KeyState state;
        state.keyCode = code;
        quarn::input::KeyboardMessage message(&messageType, state);
        controller->receive(&message);
    }
    // The button argument names the one that changed, while left gives the state of the left
    // button alone; middle and right are reported as having none.
    void mouse(const char* type, std::int32_t button, quarn::input::ButtonState left, int x, int y)
    {
        MessageType messageType(2, type);
        MouseState state;
        state.m_buttonStates = {left, BUTTON_STATE_NONE, BUTTON_STATE_NONE};
        state.m_axisStates = {x, y, 0};
        quarn::input::MouseMessage message(&messageType, state, button);
        controller->receive(&message);
    }

    std::vector<std::string> log;
    std::int64_t now = 0;
    quarn::objects::NodeRefPtr scene;
    quarn::core::RefPtr<KeyWindow> frame;
    quarn::core::RefPtr<KeyWindow> field;
    GuiInputControllerRefPtr controller;
};

TEST_F(GuiInputTest, HeldKeysRepeatAfterHalfASecondThenEveryTenth)
{
    // Repeat messages every 50 ms from a key-down at a clock past 2^31 ms.
    now = (std::int64_t(1) << 31) + 1000;
    const std::int64_t start = now;
    key("keydown", 2);
    // The 0 stands for the key-down itself. Key 2 is consumed by the field, so one delivery adds
    // one log entry.
    std::vector<std::int64_t> delivered{0};
    for (int frame = 1; frame <= 20; ++frame) {
        now = start + frame * 50;
        const std::size_t before = log.size();
        key("keyrepeat", 2);
        if (log.size() > before)
            delivered.push_back(now - start);
    }
    // Both waits must be exceeded, not just reached. The repeat at 500 ms is dropped and 550
    // passes; 650 is exactly 100 ms later and is dropped, so 700 is next, then 850 and 1000.
    EXPECT_EQ(delivered, (std::vector<std::int64_t>{0, 550, 700, 850, 1000}));
}

// Esc that opens a menu is pressed before the menu's GUI listens: held on,
// its repeats must not reach the menu and close it at once.
TEST_F(GuiInputTest, OnlyKeysPressedWhileListeningRepeat)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> before; // messages for key 2 from t = 0 on
        std::size_t delivered;           // of repeats at 1 s and 1.6 s
    };
    const Case cases[] = {
        {"held since before", {}, 0},
        {"pressed here", {"keydown"}, 2},
        {"pressed and let go", {"keydown", "keyup"}, 0},
        {"let go while the GUI had no scene", {"keydown", "noscene-keyup"}, 0},
        {"pressed anew", {"keydown", "keyup", "keydown"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller remembers no pressed keys, so a case cannot profit from a key-down in
        // the one before it.
        controller = new GuiInputController;
        controller->setGuiManager(&manager());
        controller->setClock([this] { return now; });
        now = 1000;
        for (const char* type : c.before) {
            const bool noScene = std::string(type).starts_with("noscene-");
            if (noScene)
                manager().setGuiScene(nullptr);
            // Adding 8 skips the "noscene-" prefix and leaves the plain message type. The scene is
            // missing only while this message arrives; the key-up must still be noted then, or the
            // later repeats would be delivered.
            key(noScene ? type + 8 : type, 2);
            manager().setGuiScene(scene.get());
        }
        log.clear();
        // Measured from the key-down at 1000, the first repeat comes after 1000 ms and the second
        // 600 ms later. Both are past the repeat waits, so only the record of pressed keys can
        // hold them back.
        for (std::int64_t at : {2000, 2600}) {
            now = at;
            key("keyrepeat", 2);
        }
        EXPECT_EQ(log.size(), c.delivered);
    }
}

TEST_F(GuiInputTest, KeysWalkUpTheFocusChainUntilConsumed)
{
    struct Case
    {
        std::int32_t key;
        std::vector<std::string> log;
    };
    // The field consumes 2 and the frame consumes 1. Key 9 is consumed by neither, so it passes
    // both and the walk ends at the scene root.
    const Case cases[] = {
        {2, {"field:2"}},
        {1, {"field:1", "frame:1"}},
        {9, {"field:9", "frame:9"}},
    };
    for (const Case& c : cases) {
        log.clear();
        key("keydown", c.key);
        EXPECT_EQ(log, c.log) << c.key;
    }
    // Key 1 would reach the frame if the walk merely skipped the disabled field; the empty log
    // shows that it does not.
    field->setEnabled(false);
    log.clear();
    key("keydown", 1);
    EXPECT_TRUE(log.empty()) << "a disabled focus window stops the walk at once";
}

TEST_F(GuiInputTest, ModifierFlagsFollowTheKeyboardTopicOnly)
{
    struct Case
    {
        std::int32_t code;
        bool* flag;
    };
    const Case cases[] = {{303, &ModifierKeys::shift},  {304, &ModifierKeys::shift}, {305, &ModifierKeys::control},
                          {306, &ModifierKeys::control}, {307, &ModifierKeys::alt},   {308, &ModifierKeys::alt},
                          {309, &ModifierKeys::meta},    {310, &ModifierKeys::meta}};
    // The flags are static and shared by all tests, so each key is let go again before the next.
    // Two codes share each flag, and releasing one between them shows that either sets it alone.
    for (const Case& c : cases) {
        key("keydown", c.code);
        EXPECT_TRUE(*c.flag) << c.code;
        key("keyup", c.code);
        EXPECT_FALSE(*c.flag) << c.code;
    }
    GuiInputHandler handler(&manager());
    handler.handleInputEvent({303, 0, 0, quarn::input::InputEvent::KIND_KEY_DOWN});
    EXPECT_FALSE(ModifierKeys::shift) << "raw events do not track modifiers";
    EXPECT_EQ(log.back(), "frame:303") << "the key still reaches the focus chain";
}

TEST_F(GuiInputTest, OnlyTheLeftButtonPressesWindows)
{
    // Row 150 is below the field, which ends at 130, so the frame is hit. A window must be hovered
    // first, or the right click would log nothing for lack of a target.
    mouse("mousemove", MouseState::BUTTON_UNKNOWN, BUTTON_STATE_NONE, 150, 150);
    ASSERT_EQ(manager().getLastIntersectedWindow(), frame.get());
    log.clear();
    mouse("mousedown", MouseState::BUTTON_RIGHT, BUTTON_STATE_NONE, 150, 150);
    mouse("mouseup", MouseState::BUTTON_RIGHT, BUTTON_STATE_NONE, 150, 150);
    EXPECT_TRUE(log.empty()) << "a right click must not click the window";
    EXPECT_FALSE(manager().getLeftMouseButton());
    mouse("mousedown", MouseState::BUTTON_LEFT, BUTTON_STATE_DOWN, 150, 150);
    mouse("mouseup", MouseState::BUTTON_LEFT, BUTTON_STATE_UP, 150, 150);
    EXPECT_EQ(log, (std::vector<std::string>{"frame:down", "frame:up"}));
}

TEST_F(GuiInputTest, RawEventsReachTheManager)
{
    using quarn::input::InputEvent;
    GuiInputHandler handler(&manager());
    handler.handleInputEvent({115, 115, 0, InputEvent::KIND_MOUSE_MOVE});
    EXPECT_EQ(manager().getLastIntersectedWindow(), field.get());
    log.clear();
    // The third number is the button: 2 is not the left one and must add no entry, while 0 presses
    // and releases the field.
    handler.handleInputEvent({115, 115, 2, InputEvent::KIND_MOUSE_DOWN});
    handler.handleInputEvent({115, 115, 0, InputEvent::KIND_MOUSE_DOWN});
    handler.handleInputEvent({115, 115, 0, InputEvent::KIND_MOUSE_UP});
    EXPECT_EQ(log, (std::vector<std::string>{"field:down", "field:up"}));
    // Without a manager there is nobody to pass the key to, so the event is dropped and the log
    // keeps its two entries.
    GuiInputHandler orphan(nullptr);
    orphan.handleInputEvent({5, 0, 0, InputEvent::KIND_KEY_DOWN});
    EXPECT_EQ(log.size(), 2u);
}

// Esc that opens a menu is pressed before the menu's GUI listens; the X
// server's repeats of it, held on, must not close the menu at once.
TEST_F(GuiInputTest, RawRepeatsReachTheGuiOnlyForKeysPressedWhileItListened)
{
    using quarn::input::InputEvent;
    constexpr int DOWN = InputEvent::KIND_KEY_DOWN;
    constexpr int UP = InputEvent::KIND_KEY_UP;
    struct Case
    {
        const char* name;
        std::vector<std::array<int, 2>> events; // {kind, repeat} for key 2
        bool reopened;                          // the GUI stops and starts listening before the last
        std::size_t delivered;
    };
    const Case cases[] = {
        {"held since before", {{DOWN, 1}, {DOWN, 1}}, false, 0},
        {"pressed here", {{DOWN, 0}, {DOWN, 1}, {DOWN, 1}}, false, 3},
        {"let go", {{DOWN, 0}, {UP, 0}, {DOWN, 1}}, false, 1},
        {"let go while not listening", {{DOWN, 0}, {DOWN, 1}}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switching off and on again makes the manager's handler forget the keys of the previous
        // case.
        manager().activate(false, true);
        manager().activate(true, true);
        GuiInputHandler* handler = manager().getInputHandler();
        ASSERT_NE(handler, nullptr);
        log.clear();
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            // The last event arrives after the GUI has stopped and restarted, so the key-down
            // before it no longer counts and its repeat is dropped: one delivery out of two
            // events.
            if (c.reopened && i + 1 == c.events.size()) {
                manager().activate(false, true);
                manager().activate(true, true);
            }
            handler->handleInputEvent({2, c.events[i][1], 0, c.events[i][0]});
        }
        // Raw repeats are passed on without a wait of the GUI's own: a press and two repeats give
        // 3 deliveries with no clock involved.
        EXPECT_EQ(log.size(), c.delivered);
    }
    manager().activate(false, true);
}

// A GUI starts listening in the middle of a frame whose raw events came
// before it (a slow frame that held the key that ended a grab and the Esc
// after it): the keys that frame shows pressed reach it then, once; a key
// held since an earlier frame does not.
TEST_F(GuiInputTest, AGuiThatStartsListeningTakesTheKeysItsFramePressed)
{
    quarn::input::InputManager& input = quarn::input::InputManager::getOrCreateInstance();
    quarn::input::GenericKeyboard* keyboard = input.getGenericKeyboard();
    ASSERT_NE(keyboard, nullptr);
    manager().activate(false, true);
    keyboard->keyDown(5);
    // This poll closes the earlier frame, so key 5 is already held, not newly pressed, when the
    // next poll builds the frame the GUI joins.
    input.pollDevices();
    keyboard->keyDown(2); // tapped within the frame
    keyboard->keyUp(2);
    keyboard->keyDown(7);
    input.pollDevices();
    log.clear();
    manager().activate(true, true);
    // Key 2 counts although it was up again before the poll, and the field consumes it. Key 7
    // passes the field and also reaches the frame. Key 5 is absent.
    EXPECT_EQ(log, (std::vector<std::string>{"field:2", "field:7", "frame:7"}));
    manager().activate(true, true);
    EXPECT_EQ(log.size(), 3u) << "a GUI that already listened heard them itself";
    manager().activate(false, true);
    // The keys go up and the input manager is destroyed, so that no held key is left for a later
    // test that creates or finds one.
    keyboard->keyUp(5);
    keyboard->keyUp(7);
    input.pollDevices();
    input.pollDevices();
    quarn::input::InputManager::destroyInputManager();
}

TEST_F(GuiInputTest, MessagesWithoutSceneOrCameraAreIgnored)
{
    manager().setGuiScene(nullptr);
    key("keydown", 2);
    mouse("mousedown", MouseState::BUTTON_LEFT, BUTTON_STATE_DOWN, 150, 150);
    EXPECT_TRUE(log.empty());
}

TEST_F(GuiInputTest, TheIntersectorSkipsLabelsUnpickableAndClippedParts)
{
    // Shoots a ray from z 400 straight down at a scene point and returns the node hit first, or
    // null. The intersection belongs to the local intersector, so only its node is handed out.
    auto nearest = [this](float x, float y) -> quarn::objects::Node* {
        const quarn::math::Ray ray(quarn::math::Vector(x, y, 400), quarn::math::Vector(0, 0, -1, 0));
        WindowIntersector intersector(ray);
        scene->traverseIntersect(intersector, ray);
        const quarn::scene::Intersection* hit = intersector.nearestIntersection();
        return hit ? hit->node : nullptr;
    };
    EXPECT_EQ(nearest(115, -115), field.get());
    field->setPickable(false);
    EXPECT_EQ(nearest(115, -115), frame.get()) << "an unpickable window lets the mouse through";
    field->setPickable(true);
    // Clip the field to its left 20 units: its right part no longer counts.
    field->clip(ClipRectangle{10, 10, 30, 30});
    // The clip spans x 10 to 30 in the frame's coordinates, where the field starts at 10. In the
    // scene that is 110 to 130, so 115 still hits the field and 150 falls through to the frame.
    EXPECT_EQ(nearest(115, -115), field.get());
    EXPECT_EQ(nearest(150, -115), frame.get());
    field->unclip();
    EXPECT_EQ(nearest(150, -115), field.get());
    quarn::core::RefPtr<StaticText> label = makeWindow<StaticText>("label", 50, 10);
    label->setTranslationXYZ(400, -400, 5);
    scene->addChild(label.get());
    // The point lies inside the label and outside the frame, so a hit could only come from the
    // label itself.
    EXPECT_EQ(nearest(410, -405), nullptr) << "labels never catch the mouse";
}

} // namespace
} // namespace quarn::gui
