/*
 * Checks the bindings that turn keyboard, mouse and joystick state into messages on topics. A test
 * changes a device, runs a frame so that the binding compares the new state with the last one, and
 * reads what a Listener on the topic received. Most of the checks concern order and timing: which
 * message comes first within a frame, and which edges wait for a later one. Listeners are cleared
 * between frames wherever messages are to be matched to a single frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/input/keytable.h"
#include "quarn/input/messagebindings.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "tests/quarn/input/inputfixture.h"

namespace quarn::input::test {
namespace {

using quarn::logic::message::Message;

// Records the type names and the copies it is sent.
class Listener : public quarn::logic::message::MessageTopicSubscriber
{
public:
    // The topics the tests pass are parents, such as "/quarn/input/mouse" for the binding's
    // "/quarn/input/mouse/mouse", so a listener also hears what is sent below its topic.
    explicit Listener(const std::string& topic) { registerTopic(topic); }
    void receive(Message* message) override
    {
        names.push_back(message->getMessageType()->typeName());
        // The reference keeps the message alive after receive() returns. Both vectors grow
        // together, so an index means the same message in each.
        messages.emplace_back(message);
    }
    std::vector<std::string> names;
    std::vector<quarn::logic::message::MessageRefPtr> messages;
    void clear()
    {
        names.clear();
        messages.clear();
    }
};

TEST_F(InputFixture, KeyMessagesFollowTheKeyOverFrames)
{
    quarn::core::RefPtr<MessageKeyboardInputBinding> binding(new MessageKeyboardInputBinding);
    binding->setDevice(keyboard);
    manager->addInputBinding(binding.get());
    Listener listener("/quarn/input");
    keyboard->keyDown(304); // left shift
    keyboard->keyDown('a');
    keyboard->keyDown(200); // no name: no message
    frame(0.25);
    ASSERT_EQ(listener.names, (std::vector<std::string>{"keydown", "keydown"}));
    // Index 0 is "a" although shift was pressed first, since messages go out by ascending code.
    auto* key = static_cast<KeyboardMessage*>(listener.messages[0].get());
    EXPECT_EQ(key->m_state.keyCode, 'a');
    // Modifier flags describe the whole frame, so "a" carries shift although its message precedes
    // that of the shift key.
    EXPECT_TRUE(key->m_shift);
    EXPECT_FALSE(key->m_alt || key->m_ctrl || key->m_meta);

    listener.clear();
    keyboard->keyUp(304);
    frame(0.25);
    frame(0.25);
    // Ascending key codes: "a" (97) before left shift (304).
    ASSERT_EQ(listener.names, (std::vector<std::string>{"keyrepeat", "keyup", "keyrepeat"}));
    // The frame of the press counts as 0, and each later frame adds its 0.25.
    EXPECT_EQ(static_cast<KeyboardMessage*>(listener.messages[0].get())->m_state.pressedSince, 0.25);
    EXPECT_EQ(static_cast<KeyboardMessage*>(listener.messages[2].get())->m_state.pressedSince, 0.5);
}

// Frames of keys going down and up across the whole code range, the edges
// of every group of codes among them, against the rules worked out per code:
// down this frame, held, released, and a held key's time growing by frame.
TEST_F(InputFixture, KeyMessagesMatchTheRulesForEveryCode)
{
    quarn::core::RefPtr<MessageKeyboardInputBinding> binding(new MessageKeyboardInputBinding);
    binding->setDevice(keyboard);
    manager->addInputBinding(binding.get());
    Listener listener("/quarn/input/keyboard");
    // Each list flips its codes. "a" goes down in frame 0, is held through frames 1 and 2 and goes
    // up in frame 3, so it should send keydown, keyrepeat at 0.25 and at 0.5, then keyup.
    const std::vector<std::vector<int>> toggles = {
        {0, 7, 8, 63, 64, 65, 'a', 303, 322}, {}, {7, 64, 'b', 321}, {0, 8, 63, 65, 'a', 303, 322, 321}, {}, {'b', 'c'}};
    // The state after this frame's flips and the one after the last frame; the expected type
    // follows from the pair.
    std::vector<bool> down(KEY_CODE_COUNT, false), before(KEY_CODE_COUNT, false);
    std::vector<double> since(KEY_CODE_COUNT, 0.0);
    for (std::size_t f = 0; f < toggles.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        for (int code : toggles[f]) {
            if (down[code])
                keyboard->keyUp(code);
            else
                keyboard->keyDown(code);
            down[code] = !down[code];
        }
        listener.clear();
        frame(0.25);
        std::vector<std::pair<std::string, int>> expected;
        for (int code = 0; code <= MAX_KEY_CODE; ++code) {
            const char* type = nullptr;
            if (down[code] && !before[code]) {
                type = "keydown";
                since[code] = 0.0;
            } else if (down[code]) {
                type = "keyrepeat";
                since[code] += 0.25;
            } else {
                // Reset before the release is noted, so a keyup is expected to report a time of 0.
                since[code] = 0.0;
                if (before[code])
                    type = "keyup";
            }
            // Codes without a name are still tracked but send nothing.
            if (type && keyName(code))
                expected.emplace_back(type, code);
        }
        // Moved on only after the expectations are complete, as they need the last frame's state.
        before = down;
        // Stops the test on a mismatch, which keeps the indexing below in range.
        ASSERT_EQ(expected.size(), listener.messages.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto* key = static_cast<KeyboardMessage*>(listener.messages[i].get());
            EXPECT_EQ(expected[i].first, listener.names[i]);
            EXPECT_EQ(expected[i].second, key->m_state.keyCode);
            EXPECT_EQ(since[expected[i].second], key->m_state.pressedSince) << "code " << expected[i].second;
            // Taken from the state at the frame's end: in frame 3, where 303 goes up, no message
            // may report shift.
            EXPECT_EQ(bool(down[303] || down[304]), key->m_shift);
        }
    }
}

// A key counts as gone up only while its code lies in both arrays, as the
// keyboard state's keyUp answers.
TEST_F(InputFixture, AKeyBeyondTheCurrentArrayHasNotGoneUp)
{
    // Not added to the manager: the test fills the key arrays by hand and calls update() itself,
    // so no device update can overwrite them.
    quarn::core::RefPtr<MessageKeyboardInputBinding> binding(new MessageKeyboardInputBinding);
    binding->setDevice(keyboard);
    Listener listener("/quarn/input/keyboard");
    KeyboardState& keys = keyboard->keyboardState();
    keys.m_previousKeys.assign(KEY_CODE_COUNT, 0);
    keys.m_previousKeys['a'] = 1;
    // The character serves as a length: 97 entries have the indexes 0 to 96, so code 97 lies just
    // past the end.
    keys.m_keys.assign('a', 0);
    ASSERT_FALSE(keys.keyUp('a'));
    binding->update(0.0, 0.1);
    EXPECT_TRUE(listener.names.empty());

    // At full length "a" is in both arrays, down before and up now, which makes it a release.
    keys.m_keys.assign(KEY_CODE_COUNT, 0);
    ASSERT_TRUE(keys.keyUp('a'));
    binding->update(0.0, 0.1);
    ASSERT_EQ(1u, listener.names.size());
    EXPECT_EQ("keyup", listener.names[0]);
}

TEST_F(InputFixture, MouseMessagesMoveFirstThenButtons)
{
    quarn::core::RefPtr<MessageMouseInputBinding> binding(new MessageMouseInputBinding);
    binding->setDevice(mouse);
    EXPECT_EQ(binding->topicPath(), "/quarn/input/mouse/mouse");
    manager->addInputBinding(binding.get());
    Listener listener("/quarn/input/mouse");
    frame();
    EXPECT_TRUE(listener.names.empty()) << "a still mouse says nothing";
    mouse->move(5, 5);
    mouse->buttonDown(MouseState::BUTTON_LEFT);
    frame();
    EXPECT_EQ(listener.names, (std::vector<std::string>{"mousemove", "mousedown"}));
    EXPECT_EQ(static_cast<MouseMessage*>(listener.messages[1].get())->m_button, MouseState::BUTTON_LEFT);
    listener.clear();
    // The button is still held here, which sends the repeat even though the mouse does not move.
    frame();
    mouse->buttonUp(MouseState::BUTTON_LEFT);
    frame();
    EXPECT_EQ(listener.names, (std::vector<std::string>{"mouserepeat", "mouseup"}));
}

// What happened to the mouse within one poll ('d' press, 'u' release, a
// digit a move right by that many), and what each poll sent: a move with
// its relative x ("m4"), a button message with the mouse's x ("d@4").
// Motion after a press of the poll follows the press.
TEST_F(InputFixture, MotionAfterAPressWithinOnePollFollowsThePress)
{
    struct Case
    {
        std::vector<std::string> polls;
        std::vector<std::string> sent;
    };
    // In "4d6" then "2u", the 4 precedes the press, so "m4 d@4" comes first and the 6 follows as
    // "m6", leaving x at 10. The next poll moves by 2 and releases at 12. In "d6u" the release
    // waits a poll, so that press and release are both seen.
    const Case cases[] = {
        {{"4d", "", "u"}, {"m4 d@4", "r@4", "u@4"}},
        {{"d6", "u"}, {"d@0 m6", "u@6"}},
        {{"4d6", "2u"}, {"m4 d@4 m6", "m2 u@12"}},
        {{"d6u", ""}, {"d@0 m6", "u@6"}},
        {{"d6ud3"}, {"d@0 m9"}},
        {{"d", "5"}, {"d@0", "m5 r@5"}},
        // A release and a new press: the press shows a poll later, and the
        // motion after it waits for it; the motion before it goes with the
        // release.
        {{"d", "ud7", ""}, {"d@0", "u@0", "d@0 m7"}},
        {{"d", "3ud7", ""}, {"d@0", "m3 u@3", "d@3 m7"}},
        {{"d", "3ud7", "2"}, {"d@0", "m3 u@3", "d@3 m9"}},
    };
    quarn::core::RefPtr<MessageMouseInputBinding> binding(new MessageMouseInputBinding);
    binding->setDevice(mouse);
    manager->addInputBinding(binding.get());
    Listener listener("/quarn/input/mouse");
    const auto sent = [&listener] {
        std::string text;
        for (const quarn::logic::message::MessageRefPtr& message : listener.messages) {
            const auto& state = static_cast<MouseMessage*>(message.get())->m_state;
            const std::string& name = message->getMessageType()->typeName();
            if (!text.empty())
                text += " ";
            // "mouse" has five letters, so the sixth tells the button messages apart: d for down,
            // r for repeat, u for up. Axis 0 is x, relative for a move and absolute for a button.
            if (name == "mousemove")
                text += "m" + std::to_string(state.m_relativeAxisStates[0]);
            else
                text += name.substr(5, 1) + "@" + std::to_string(state.m_axisStates[0]);
        }
        return text;
    };
    for (const Case& entry : cases) {
        std::string trace;
        for (const std::string& poll : entry.polls)
            trace += "[" + poll + "]";
        SCOPED_TRACE(trace);
        // The cases share one mouse. This brings x back to 0 and spends the motion in a frame of
        // its own, before the first poll is recorded.
        mouse->move(0, 0);
        frame();
        for (std::size_t poll = 0; poll < entry.polls.size(); ++poll) {
            for (char step : entry.polls[poll]) {
                if (step == 'd')
                    mouse->buttonDown(MouseState::BUTTON_LEFT);
                else if (step == 'u')
                    mouse->buttonUp(MouseState::BUTTON_LEFT);
                else if (step >= '0' && step <= '9')
                    mouse->moveRelative(step - '0', 0);
            }
            listener.clear();
            frame();
            EXPECT_EQ(sent(), entry.sent[poll]) << "poll " << poll;
        }
        // Lets go of a button the case left down. The second frame gives a release that was held
        // back a poll of its own.
        mouse->buttonUp(MouseState::BUTTON_LEFT);
        frame();
        frame();
    }
}

TEST_F(InputFixture, JoystickMessagesWhileAStickIsOffCentre)
{
    quarn::core::RefPtr<MessageJoystickInputBinding> binding(new MessageJoystickInputBinding("joystick0"));
    binding->setDevice(pad);
    manager->addInputBinding(binding.get());
    Listener listener("/quarn/input/joystick");
    frame();
    EXPECT_TRUE(listener.names.empty());
    // Written straight into the pending state, which the next frame takes over.
    pad->m_pendingAxes[0] = 0.3;
    pad->m_changed = true;
    pad->m_pendingButtons[1] = 1;
    frame();
    frame();
    // The stick stays at 0.3, so "joystick" is sent in both frames, unlike a mouse move, which
    // needs new motion. The button message precedes it each time.
    EXPECT_EQ(listener.names,
              (std::vector<std::string>{"joystickdown", "joystick", "joystickrepeat", "joystick"}));
}

// Button edges between polls, one string per poll ('d' down, 'u' up), and
// the button messages each poll sends, through the mouse and the pad.
TEST_F(InputFixture, EveryPressReportsItsReleaseInOrderEvenWithinOnePoll)
{
    struct Case
    {
        std::vector<std::string> edges;
        std::vector<std::string> sent;
    };
    // A poll reports one edge at most and keeps the rest in order. With "udu" in the third poll,
    // the up is sent at once, the down in the fourth and the last up in the fifth. "du", "du" and
    // an empty poll send down, up, down, with one release still waiting.
    const Case cases[] = {
        {{"d", "", "u", ""}, {"down", "repeat", "up", ""}},
        {{"du", "", ""}, {"down", "up", ""}},
        {{"d", "u", ""}, {"down", "up", ""}},
        {{"d", "", "ud", "", "u"}, {"down", "repeat", "up", "down", "up"}},
        {{"du", "du", ""}, {"down", "up", "down"}},
        {{"d", "u", "d", "u"}, {"down", "up", "down", "up"}},
        {{"d", "", "udu", "", ""}, {"down", "repeat", "up", "down", "up"}},
    };
    quarn::core::RefPtr<MessageMouseInputBinding> mouseBinding(new MessageMouseInputBinding);
    mouseBinding->setDevice(mouse);
    manager->addInputBinding(mouseBinding.get());
    quarn::core::RefPtr<MessageJoystickInputBinding> padBinding(new MessageJoystickInputBinding("joystick0"));
    padBinding->setDevice(pad);
    manager->addInputBinding(padBinding.get());
    Listener mouseListener("/quarn/input/mouse");
    Listener padListener("/quarn/input/joystick");
    // Cuts the device's name off, so that mouse and pad can share one expected word. The bare name
    // is the stick message and tells of no button. Words are joined without a gap, so two edges in
    // one poll would read "updown" and fail.
    const auto word = [](const std::vector<std::string>& names, const std::string& prefix) {
        std::string joined;
        for (const std::string& name : names)
            if (name != prefix)
                joined += name.substr(prefix.size());
        return joined;
    };
    for (const Case& entry : cases) {
        std::string trace;
        for (const std::string& edges : entry.edges)
            trace += "[" + edges + "]";
        SCOPED_TRACE(trace);
        for (std::size_t poll = 0; poll < entry.edges.size(); ++poll) {
            for (char edge : entry.edges[poll]) {
                if (edge == 'd')
                    mouse->buttonDown(MouseState::BUTTON_LEFT);
                else
                    mouse->buttonUp(MouseState::BUTTON_LEFT);
                // The pad takes the wanted level instead of separate down and up calls, so each
                // letter becomes true or false.
                pad->setPendingButton(2, edge == 'd');
            }
            mouseListener.clear();
            padListener.clear();
            frame();
            EXPECT_EQ(word(mouseListener.names, "mouse"), entry.sent[poll]) << "mouse, poll " << poll;
            EXPECT_EQ(word(padListener.names, "joystick"), entry.sent[poll]) << "pad, poll " << poll;
        }
        // Back to rest for the next case.
        mouse->buttonUp(MouseState::BUTTON_LEFT);
        pad->setPendingButton(2, false);
        // Edges that are still waiting go out in these frames; the listeners are cleared before
        // the next case is checked.
        frame();
        frame();
    }
}

TEST(MessageKeyboardBindingTest, ActionsDefineMessageTypesAndMapBack)
{
    // Needs neither a device nor a manager, as actions are kept by the binding and message types
    // by the registry.
    quarn::core::RefPtr<MessageKeyboardInputBinding> binding(new MessageKeyboardInputBinding);
    // Before an action is registered, a key stands for its own name.
    EXPECT_EQ(binding->actions().at("space"), "space");
    binding->registerAction("space", "jumpAction");
    EXPECT_EQ(binding->actions().at("space"), "jumpAction");
    // Registering the action also defined a message type, found here under the lower-case name.
    auto* type = quarn::logic::message::MessageTypeRegistry::instance().findMessageType("jumpaction");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->parameterNames(), (std::vector<std::string>{"keyCode", "keyState", "action"}));
    EXPECT_EQ(type->topicNames(), std::vector<std::string>{"/quarn/action"});
    // Takes the action's name, not the key's, and the key goes back to standing for itself.
    binding->deregisterAction("jumpAction");
    EXPECT_EQ(binding->actions().at("space"), "space");
}

} // namespace
} // namespace quarn::input::test
