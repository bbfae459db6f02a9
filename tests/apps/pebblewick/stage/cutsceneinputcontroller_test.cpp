/*
 * Sends single key, mouse and pad messages to the cutscene controller and checks whether it asks
 * to continue, to skip or for nothing. A subclass replaces the two actions with entries in a list,
 * and the fixture's press clears that list, builds the right kind of message and returns what was
 * heard. The level in the fixture supplies the clock, the pause flag and the scenario, which the
 * tests set before each press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/stage/cutsceneinputcontroller.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "quarn/input/inputmessages.h"
#include "quarn/logic/message/messagetype.h"
#include "tests/apps/pebblewick/scenario/cutscenelevel.h"

namespace {

using quarn::core::RefPtr;
using quarn::pebblewick::CutsceneInputController;
using quarn::pebblewick::Scenario;

// Says what the keys asked of which director.
class ListeningInput : public CutsceneInputController
{
public:
    std::vector<std::string> heard;

protected:
    void continueCutscene(Scenario&) override { heard.push_back("continue"); }
    void skipCutscene(Scenario&) override { heard.push_back("skip"); }
};

class PausableLevel : public quarn::pebblewick::test::CutsceneLevel
{
public:
    bool isPaused() const override { return paused; }
    bool paused = false;
};

class CutsceneInputTest : public ::testing::Test
{
protected:
    // Keys are only acted on while the level has a scenario, so each test starts with one.
    CutsceneInputTest() { level.scenario = new Scenario(nullptr); }

    std::vector<std::string> press(const char* type, int code)
    {
        // Cleared on each press, so the result holds the answer to this one message.
        input->heard.clear();
        if (std::string(type) == "joystickdown") {
            quarn::input::JoystickState state;
            // Fifteen entries make index 14, the highest button in the table below, valid; the
            // code is used as an index without a check.
            state.m_buttonStates.assign(15, quarn::input::MouseState::BUTTON_STATE_NONE);
            state.m_buttonStates[code] = quarn::input::MouseState::BUTTON_STATE_DOWN;
            quarn::input::JoystickMessage message(typeNamed(type), state, nullptr);
            input->handleMessage(&message);
        } else if (std::string(type) == "mousedown") {
            quarn::input::MouseMessage message(typeNamed(type), quarn::input::MouseState(), code);
            input->handleMessage(&message);
        } else {
            quarn::input::KeyState state;
            state.keyCode = code;
            quarn::input::KeyboardMessage message(typeNamed(type), state);
            input->handleMessage(&message);
        }
        return input->heard;
    }

    // Returns the same type object for the same name. The list holds a reference to each, which
    // keeps the pointers given to the messages valid for the whole test.
    quarn::logic::message::MessageType* typeNamed(const std::string& name)
    {
        for (const quarn::logic::message::MessageTypeRefPtr& type : m_types)
            if (type->typeName() == name)
                return type.get();
        m_types.emplace_back(new quarn::logic::message::MessageType(static_cast<int>(m_types.size()) + 1, name));
        return m_types.back().get();
    }

    PausableLevel level;
    // Declared after the level, whose address it takes.
    quarn::pebblewick::test::FakeStageControl control{&level};
    RefPtr<ListeningInput> input{new ListeningInput};

private:
    std::vector<quarn::logic::message::MessageTypeRefPtr> m_types;
};

using Heard = std::vector<std::string>;

TEST_F(CutsceneInputTest, KeysMouseAndPadContinueOrSkip)
{
    EXPECT_EQ(input->getIdentifier(), quarn::pebblewick::stage::INPUT_CUTSCENE);
    struct Case
    {
        const char* name;
        const char* type;
        int code;
        double levelTime;
        Heard heard;
    };
    // The wait applies to Esc alone and its limit is exclusive: 0.5 does nothing and 0.51 skips,
    // while pad button 2 skips at 0.0 and space continues at 0.1.
    const Case cases[] = {
        {"space", "keydown", 32, 0.1, {"continue"}},
        {"space later", "keydown", 32, 9.0, {"continue"}},
        {"Esc in the first half second", "keydown", 27, 0.5, {}},
        {"Esc later", "keydown", 27, 0.51, {"skip"}},
        {"another key", "keydown", 13, 9.0, {}},
        {"a key let go", "keyup", 32, 9.0, {}},
        {"mouse button", "mousedown", 0, 0.0, {"continue"}},
        {"pad button 0", "joystickdown", 0, 9.0, {"continue"}},
        {"pad button 1", "joystickdown", 1, 9.0, {"skip"}},
        {"pad button 2", "joystickdown", 2, 0.0, {"skip"}},
        {"pad button 3", "joystickdown", 3, 9.0, {"continue"}},
        {"pad button 7", "joystickdown", 7, 9.0, {"skip"}},
        {"pad button 14", "joystickdown", 14, 9.0, {"continue"}},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to a failure, which would otherwise show only the two lists.
        SCOPED_TRACE(c.name);
        level.clock = c.levelTime;
        EXPECT_EQ(press(c.type, c.code), c.heard);
    }
}

TEST_F(CutsceneInputTest, APausedStageOrOneWithoutADirectorHearsNothing)
{
    // Well past the half second, so Esc would skip here if the stage were not paused.
    level.clock = 9.0;
    level.paused = true;
    EXPECT_EQ(press("keydown", 27), Heard{});
    EXPECT_EQ(press("joystickdown", 7), Heard{});
    level.paused = false;
    // The pause is lifted first, so that only the lack of a scenario can silence the next two
    // presses.
    level.scenario = nullptr;
    EXPECT_EQ(press("keydown", 32), Heard{});
    EXPECT_EQ(press("mousedown", 0), Heard{});
}

} // namespace
