/*
 * Drives the input controllers of a level with hand-made key, pad and mouse messages and checks
 * what they leave behind: a menu in the stage manager's activation queue, a changed frame delay, a
 * switched updater, or a message kept in a queue. The key and pad tests find a controller in a
 * loaded level by its class and call handleMessage directly, so topics play no part. The two
 * cutscene tests are about which messages are kept, so they work through the controller's
 * subscriber queue and, for the mouse, through the topic. The stage manager and the levels come
 * from the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/pebblewick/level/developinputcontroller.h"
#include "apps/pebblewick/level/levelinputcontroller.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/stage/cutsceneinputcontroller.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "apps/pebblewick/stage/parallelspaceupdater.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/inputstate.h"
#include "quarn/logic/message/messagequeue.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/logic/message/messagetype.h"
#include "tests/apps/pebblewick/level/leveltestsupport.h"
#include "tests/support/logcapture.h"

namespace {

using namespace quarn::pebblewick;
using quarn::pebblewick::test::TestLevel;

// What the world model takes for the player: an entity of the player's class.
class StandInPlayer : public Entity
{
public:
    StandInPlayer() : Entity(AB_NEVER, RB_KEEP, BO_NONE) {}
    quarn::core::Identifier identifier() const override { return entitytypes::PELLIX; }
    // Copying by the class's own copy constructor keeps the dynamic type, so a clone still answers
    // identifier() as the player.
    Entity* clone() const override { return new StandInPlayer(*this); }
};

// A stage of the menu's name that may or may not say it is the in-game menu.
class MenuStandIn : public Stage
{
public:
    // The name is the same for both values of the flag, so a different outcome shows that the
    // controller asks isIngameMenu() and does not go by the name alone.
    explicit MenuStandIn(bool ingame) : Stage("IngameMenu", ""), m_ingame(ingame) {}
    bool isIngameMenu() const override { return m_ingame; }

private:
    bool m_ingame;
};

// Messages as the input manager posts them, with types made here.
class Messages
{
public:
    using MessageType = quarn::logic::message::MessageType;

    // The message is a local passed by address, and the controller has handled it when this
    // returns, so a test can check the effect straight away.
    void key(BaseInputController& controller, const char* type, int code, bool alt = false)
    {
        quarn::input::KeyState state;
        state.keyCode = code;
        quarn::input::KeyboardMessage message(typeNamed(type), state);
        message.m_alt = alt;
        controller.handleMessage(&message);
    }
    // The button must lie in 0 to 14, because it indexes the 15 states without a check. It reads
    // as down for "joystickup" too, so a press and a release differ by the message type alone.
    void padButton(BaseInputController& controller, const char* type, int button)
    {
        quarn::input::JoystickState state;
        state.m_buttonStates.assign(15, quarn::input::MouseState::BUTTON_STATE_NONE);
        state.m_buttonStates[button] = quarn::input::MouseState::BUTTON_STATE_DOWN;
        quarn::input::JoystickMessage message(typeNamed(type), state, nullptr);
        controller.handleMessage(&message);
    }

private:
    // Hands out one type object per name: a repeated name gets the pointer made the first time, a
    // new one gets the next number, so the first name is 1 and the second 2. The pointers stay
    // good while this object lives, since m_types holds a reference to each type.
    MessageType* typeNamed(const std::string& name)
    {
        for (const quarn::logic::message::MessageTypeRefPtr& type : m_types)
            if (type->typeName() == name)
                return type.get();
        m_types.emplace_back(new MessageType(static_cast<int>(m_types.size()) + 1, name));
        return m_types.back().get();
    }
    std::vector<quarn::logic::message::MessageTypeRefPtr> m_types;
};

class LevelInputTest : public quarn::pebblewick::test::LevelFixture
{
protected:
    // Compares addresses, so a different stage with the same name in the queue does not count.
    bool menuQueued(const Stage* menu) const
    {
        const std::vector<StageRefPtr>& queue = manager->getActivationQueue();
        return std::any_of(queue.begin(), queue.end(),
                           [menu](const StageRefPtr& s) { return s.get() == menu; });
    }
    // Gives the first controller whose dynamic type is C or derives from it, or null when the
    // level has none. The pointer is borrowed from the level and must not be kept beyond it.
    template <class C> C* controllerOf(Level& level)
    {
        for (const BaseInputControllerRefPtr& controller : level.getInputControllers())
            if (auto* found = dynamic_cast<C*>(controller.get()))
                return found;
        return nullptr;
    }
    Messages messages;
};

TEST_F(LevelInputTest, EscOrThePadsMenuButtonOpensTheIngameMenuOnlyWhenItMay)
{
    // NONE adds no stage at all and NOT_INGAME adds one that denies being the in-game menu. The
    // last three add a proper menu and differ in its state; INACTIVE leaves it as constructed.
    enum Menu { NONE, NOT_INGAME, INACTIVE, RUNNING, PAUSED };
    struct Case
    {
        const char* name;
        const char* type;
        int code; // key code, or pad button
        Menu menu;
        bool levelPaused;
        bool frozen;
        bool player;
        bool opens;
    };
    // The first row is the plain success, and the others show what changes the outcome. The key
    // and the pad part ways on a paused level: key 27 still opens the menu there, while pad button
    // 7 does not.
    const Case cases[] = {
        {"Esc", "keydown", 27, INACTIVE, false, false, true, true},
        {"Esc on a paused level", "keydown", 27, INACTIVE, true, false, true, true},
        {"Esc released", "keyup", 27, INACTIVE, false, false, true, false},
        {"another key", "keydown", 13, INACTIVE, false, false, true, false},
        {"pad menu button", "joystickdown", 7, INACTIVE, false, false, true, true},
        {"pad menu button on a paused level", "joystickdown", 7, INACTIVE, true, false, true, false},
        {"pad menu button released", "joystickup", 7, INACTIVE, false, false, true, false},
        {"another pad button", "joystickdown", 0, INACTIVE, false, false, true, false},
        {"menu running", "keydown", 27, RUNNING, false, false, true, false},
        {"menu paused", "keydown", 27, PAUSED, false, false, true, false},
        {"player frozen", "keydown", 27, INACTIVE, false, true, true, false},
        {"no player", "keydown", 27, INACTIVE, false, false, false, false},
        {"no menu stage", "keydown", 27, NONE, false, false, true, false},
        {"a stage of that name that is no in-game menu", "keydown", 27, NOT_INGAME, false, false, true,
         false},
    };
    int index = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The running index gives the levels distinct names: level0, level1 and so on.
        TestLevel* level = loadedLevel("level" + std::to_string(index++));
        // Comes before pause(), so that the paused cases pause a level that was active.
        level->setState(Stage::STAGE_ACTIVE);
        if (test.player)
            level->getWorldModel()->addEntity(new StandInPlayer);
        level->getLevelScenario()->setFrozen(test.frozen);
        if (test.levelPaused)
            level->pause();
        quarn::core::RefPtr<MenuStandIn> menu;
        if (test.menu != NONE) {
            menu = new MenuStandIn(test.menu != NOT_INGAME);
            manager->addStage(menu.get());
            if (test.menu == RUNNING)
                menu->setState(Stage::STAGE_ACTIVE);
            if (test.menu == PAUSED)
                menu->setState(Stage::STAGE_PAUSED);
        }
        LevelInputController* controller = controllerOf<LevelInputController>(*level);
        ASSERT_NE(controller, nullptr);
        // rfind with start position 0 can match only at the beginning, which makes it a prefix
        // test: "joystickdown" and "joystickup" go to the pad, "keydown" and "keyup" to the
        // keyboard.
        if (std::string(test.type).rfind("joystick", 0) == 0)
            messages.padButton(*controller, test.type, test.code);
        else
            messages.key(*controller, test.type, test.code);
        // Without a menu stage the left side is false before menuQueued is called, which is what
        // the NONE row expects.
        EXPECT_EQ(menu && menuQueued(menu.get()), test.opens);
        // The next case starts on a stage manager of its own.
        manager.reset();
        // Assigned after the reset so that the old manager is gone before the new one is built;
        // assigning alone would have both alive for a moment.
        manager = std::make_unique<StageManager>();
    }
}

TEST_F(LevelInputTest, RetailLevelsHaveOnlyTheirOwnControllersAndDevelopLevelsTheKeysToo)
{
    // Sorting makes the comparison independent of the order in which the level adds its
    // controllers. The expected lists must therefore be written in ascending order of the
    // identifiers.
    const auto identifiers = [](TestLevel* level) {
        std::vector<int> ids;
        for (const auto& controller : level->getInputControllers())
            ids.push_back(controller->getIdentifier());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // A global flag, set before loadedLevel so that the level is set up under the value being
    // tested. The second half needs a fresh level for the same reason.
    kernel::isRetail = true;
    EXPECT_EQ(identifiers(loadedLevel("retail")), (std::vector<int>{stage::INPUT_CUTSCENE, stage::INPUT_LEVEL}));

    kernel::isRetail = false;
    EXPECT_EQ(identifiers(loadedLevel("develop")),
              (std::vector<int>{stage::INPUT_CUTSCENE, stage::INPUT_DEVELOP, stage::INPUT_LEVEL}));
}

TEST_F(LevelInputTest, TheFrameDelayKeysStepByTenMillisecondsAndLogInTheirOldWording)
{
    TestLevel* level = loadedLevel();
    DevelopInputController* keys = controllerOf<DevelopInputController>(*level);
    ASSERT_NE(keys, nullptr);
    // Has to exist before the first key press, or the line it logs would be missed.
    quarn::test::LogCapture log;
    messages.key(*keys, "keydown", DevelopInputController::KEY_M);
    messages.key(*keys, "keydown", DevelopInputController::KEY_M);
    // Two presses at 0.01 s each.
    EXPECT_FLOAT_EQ(keys->getFrameDelay(), 0.02f);
    EXPECT_TRUE(log.contains("Set dropfpsLatency to 0.02ms ")) << log.text();
    messages.key(*keys, "keyup", DevelopInputController::KEY_M);
    EXPECT_FLOAT_EQ(keys->getFrameDelay(), 0.02f) << "only key presses count";
    for (int i = 0; i < 3; ++i)
        messages.key(*keys, "keydown", DevelopInputController::KEY_N);
    // Three steps down from 0.02 give -0.01: the delay is not held at zero.
    EXPECT_FLOAT_EQ(keys->getFrameDelay(), -0.01f);
    // A negative delay burns nothing: the update just handles the queue.
    keys->update(0.0, 0.0);
}

TEST_F(LevelInputTest, CSwitchesTheLevelsPhysicsBetweenParallelAndSerial)
{
    TestLevel* level = loadedLevel();
    DevelopInputController* keys = controllerOf<DevelopInputController>(*level);
    ParallelSpaceUpdater* updater = level->getParallelSpaceUpdater();
    // The serial start is asserted first, since otherwise the two toggles below would prove
    // nothing about which mode each press leads to.
    ASSERT_FALSE(updater->isParallel());
    messages.key(*keys, "keydown", DevelopInputController::KEY_C);
    EXPECT_TRUE(updater->isParallel());
    messages.key(*keys, "keydown", DevelopInputController::KEY_C);
    EXPECT_FALSE(updater->isParallel());
}

TEST_F(LevelInputTest, ZWithoutSavePointsChangesNothing)
{
    TestLevel* level = loadedLevel();
    DevelopInputController* keys = controllerOf<DevelopInputController>(*level);
    messages.key(*keys, "keydown", DevelopInputController::KEY_Z);
    // A key press normally moves on to the next save point; with an empty list there is nothing to
    // step through and the index has to stay where it began.
    EXPECT_EQ(keys->getSavePointIndex(), 0);
}

// The title's cutscene input hears the keys of the menu above it while no
// cutscene runs; the next cutscene starts without them.
TEST_F(LevelInputTest, ACutsceneStartsWithoutTheKeysPressedBeforeIt)
{
    TestLevel* level = loadedLevel();
    CutsceneInputController* cutscene = controllerOf<CutsceneInputController>(*level);
    ASSERT_NE(cutscene, nullptr);
    cutscene->enable();
    quarn::input::KeyState escape;
    escape.keyCode = CutsceneInputController::KEY_ESCAPE;
    quarn::logic::message::MessageTypeRefPtr keydown(new quarn::logic::message::MessageType(1, "keydown"));
    // Pushed straight into the queue, so the key is waiting there whatever the subscriber would
    // have done with it on delivery.
    cutscene->getSubscriber().queue().push(new quarn::input::KeyboardMessage(keydown.get(), escape));
    level->setCutsceneInputRunning(true);
    EXPECT_EQ(cutscene->getSubscriber().queue().front(), nullptr) << "the menu's Esc would skip the cutscene";
    EXPECT_TRUE(level->getLogicUpdateables().contains(cutscene));

    // Once running, what comes in is the cutscene's.
    cutscene->getSubscriber().queue().push(new quarn::input::KeyboardMessage(keydown.get(), escape));
    // A repeated true while the cutscene runs is not a new start, so it must not empty the queue
    // again and lose the player's key.
    level->setCutsceneInputRunning(true);
    EXPECT_NE(cutscene->getSubscriber().queue().front(), nullptr);
    level->setCutsceneInputRunning(false);
}

// The hand-over switches the cutscene input on with the level's others, long
// before a cutscene runs; the menus' mouse moves must not pile up for it.
TEST_F(LevelInputTest, TheCutsceneInputKeepsNothingWhileNoCutsceneRuns)
{
    using namespace quarn::logic::message;
    TestLevel* level = loadedLevel();
    CutsceneInputController* cutscene = controllerOf<CutsceneInputController>(*level);
    ASSERT_NE(cutscene, nullptr);
    level->enableInputControllers();
    // A disabled controller would be silent for another reason, so the empty queue below counts
    // only if the controller is known to be enabled.
    ASSERT_TRUE(cutscene->isEnabled());
    MessageTypeRefPtr move(new MessageType(1, "mousemove"));
    // Delivers a new message per frame through the mouse topic, the path on which the subscriber
    // can turn messages away. Pushing into the queue would bypass that.
    auto moveMouse = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            MessageRefPtr message(new quarn::input::MouseMessage(move.get(), quarn::input::MouseState(), 0));
            MessageTopic::findOrCreate("/quarn/input/mouse")->deliverToSubscribers(message.get());
        }
    };
    // The cast to a reference throws if the queue is of another class, so a wrong assumption fails
    // the test instead of reading as an empty queue.
    auto queued = [&] { return dynamic_cast<DefaultMessageQueue&>(cutscene->getSubscriber().queue()).size(); };

    // 7200 frames are 120 seconds at 60 frames a second.
    moveMouse(7200);
    EXPECT_EQ(queued(), 0u) << "two minutes in the title menu";
    level->setCutsceneInputRunning(true);
    moveMouse(3);
    EXPECT_EQ(queued(), 3u) << "a running cutscene hears the mouse";
    // The three moves are still unread when the cutscene ends, so the 0 below shows that ending
    // also empties the queue.
    level->setCutsceneInputRunning(false);
    EXPECT_EQ(queued(), 0u);
    moveMouse(3);
    EXPECT_EQ(queued(), 0u) << "and stops hearing it when it ends";
}

} // namespace
