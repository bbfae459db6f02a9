/*
 * Takes input recordings through real kernels: one kernel records frames, key and mouse messages
 * and body states to a file, a second one replays them, and the results are compared. Evidence
 * from the replay is gathered by a frame hook and a message subscriber, while the fixture supplies
 * an active level, its physics space and the message types. Later tests skip the recording and
 * hand the logger built records, odd file names, a fixed seed or streams that hold something else.
 * A logger is added to its kernel before init, and a recording's file is looked for after
 * shutdown. The current kernel, the fixed seed and the contact handler's generator are shared by
 * the process, so tests set them explicitly and teardown clears the first two.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/game/inputlogger.h"
#include "apps/pebblewick/kernel/closeinputcontroller.h"
#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/kernelhook.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/item.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/messagebindings.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "quarn/physics/body.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializer.h"
#include "quarn/startup/randomseeds.h"
#include "tests/apps/pebblewick/level/leveltestsupport.h"

namespace {

namespace kernel = quarn::pebblewick::kernel;
using kernel::InputLogger;
using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::pebblewick::Kernel;
using quarn::logic::message::MessageTypeRegistry;

// Lies below "/quarn/input/mouse", the topic InputListener registers for, so the listener gets the
// mouse message without knowing this longer name.
const char* const MOUSE_TOPIC = "/quarn/input/mouse/testmouse";

// Notes the time, step and kernel state of every frame the kernel runs.
class FrameHook : public kernel::DefaultKernelHook
{
public:
    // Without a current kernel just the time and step are kept, and states ends up shorter than
    // frames. The replay test therefore sets the instance before it runs, so that both lists have
    // one entry a frame.
    void preUpdate(double time, double step) override
    {
        frames.push_back({time, step});
        if (Kernel* kernel = Kernel::instance())
            states.push_back(kernel->getState());
    }
    std::vector<std::pair<double, double>> frames;
    std::vector<Kernel::KernelState> states;
};

// Keeps every keyboard and mouse message it is sent.
class InputListener : public quarn::logic::message::MessageTopicSubscriber
{
public:
    InputListener()
    {
        registerTopic("/quarn/input/keyboard");
        registerTopic("/quarn/input/mouse");
    }
    // Builds one line of text per message from the type name and the fields of its concrete class.
    // A key message with code 285 becomes "keydown key 285", with " alt" added if the modifier is
    // set, which is how a test can tell that a replay dropped it.
    void receive(quarn::logic::message::Message* message) override
    {
        std::string text = message->getMessageType()->typeName();
        if (auto* key = dynamic_cast<quarn::input::KeyboardMessage*>(message))
            text += " key " + std::to_string(key->m_state.keyCode) + (key->m_alt ? " alt" : "");
        if (auto* mouse = dynamic_cast<quarn::input::MouseMessage*>(message))
            text += " button " + std::to_string(mouse->m_button);
        received.push_back(text);
    }
    std::vector<std::string> received;
};

// Holds a loaded level in its active stage for the whole test. The tests add bodies through its
// recording space, so the logger has something besides messages to record.
class InputLoggerTest : public quarn::pebblewick::test::LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        // The types the keyboard and mouse bindings define.
        keyboardBinding = new quarn::input::MessageKeyboardInputBinding();
        // Both name lists end with a null pointer, so the second one is an empty list. MouseDown
        // has to be defined here because sendMouse looks it up by name.
        const char* const topics[] = {MOUSE_TOPIC, nullptr};
        const char* const none[] = {nullptr};
        MessageTypeRegistry::instance().defineMessageType("MouseDown", topics, none);
        level = loadedLevel();
        level->setState(quarn::pebblewick::Stage::STAGE_ACTIVE);
        space = level->recordingSpace;
    }
    void TearDown() override
    {
        // The tests point the instance at kernels on their own stack, which are gone by now. It is
        // cleared, like the fixed seed, so that neither carries over into the next test.
        Kernel::setInstance(nullptr);
        quarn::startup::RandomSeeds::clearFixedSeed();
        LevelFixture::TearDown();
    }

    // The flag decides whether the logger stores the body: in the play test the static one appears
    // in no frame and is not put back.
    quarn::physics::Body* addBody(bool dynamic)
    {
        quarn::physics::Body* body = space->createBody();
        body->setDynamic(dynamic);
        space->addBody(body);
        return body;
    }

    // Builds the message the way a keyboard would cause it and delivers it at once. The Alt
    // modifier is set on the finished message because the constructor is given just the type and
    // the key state.
    static void send(const char* type, int keyCode, bool alt)
    {
        quarn::input::KeyState state;
        state.keyCode = keyCode;
        state.keyStatus = quarn::input::KeyState::KEY_DOWN;
        quarn::logic::message::MessageRefPtr message(
            new quarn::input::KeyboardMessage(MessageTypeRegistry::instance().getMessageType(type), state));
        static_cast<quarn::input::KeyboardMessage*>(message.get())->m_alt = alt;
        message->deliver();
    }

    static void sendMouse(int button)
    {
        quarn::input::MouseState state;
        quarn::logic::message::MessageRefPtr message(new quarn::input::MouseMessage(
            MessageTypeRegistry::instance().getMessageType("MouseDown"), state, button));
        message->deliver();
    }

    // Where a record must end up: directly in the user data folder, whatever the working directory
    // is.
    std::filesystem::path recordPath(const std::string& name) const
    {
        return std::filesystem::path(kernel::filesystem::userDataPath()) / name;
    }

    quarn::input::InputBindingRefPtr keyboardBinding;
    quarn::pebblewick::test::TestLevel* level = nullptr;
    quarn::physics::test::RecordingSpace* space = nullptr;
};

// A play recorded frame by frame and replayed: the frames run with their
// recorded times, the messages are sent again (without modifiers, so the
// recorded Alt+F4 closes nothing) and the bodies are put back.
TEST_F(InputLoggerTest, APlayIsRecordedAndReplayed)
{
    quarn::physics::Body* moving = addBody(true);
    quarn::physics::Body* turning = addBody(true);
    quarn::physics::Body* ground = addBody(false);
    {
        Kernel recording;
        Kernel::setInstance(&recording);
        auto* logger = new InputLogger(InputLogger::MODE_RECORD, "play.sav");
        recording.addComponent(logger);
        ASSERT_TRUE(recording.init());
        // A first tick without a step gives the logger a frame to file the next message under.
        recording.tick(0.0, 0.0);
        // Sent between the first and second tick, this message is stored with the frame that
        // already ran, frames[0]. The position set right after it is noticed when the next frame
        // runs, so it shows up in frames[1].
        send("KeyDown", kernel::CloseInputController::KEY_F4, true);
        moving->setPosition(Vector(1.0f, 2.0f, 3.0f));
        recording.tick(0.0, 0.05);
        sendMouse(1);
        turning->setOrientation(Quaternion(0.0f, 1.0f, 0.0f, 0.0f));
        ground->setPosition(Vector(5.0f, 5.0f, 5.0f));
        recording.tick(0.05, 0.05);
        recording.tick(0.1, 0.05);

        const auto& frames = logger->getRecord()->getFrameLogs();
        ASSERT_EQ(frames.size(), 4u);
        std::vector<std::vector<std::int32_t>> stored;
        for (const auto& frame : frames) {
            stored.emplace_back();
            for (const auto& state : frame->getBodyStates())
                stored.back().push_back(state->id);
        }
        // Frame 0 lists both dynamic bodies because they are new, frame 1 the moved one and frame
        // 2 the turned one. Frame 3 is empty, as nothing changed after the third tick, and the
        // ground is missing although it was moved too.
        const std::vector<std::vector<std::int32_t>> expected = {
            {moving->getId(), turning->getId()}, {moving->getId()}, {turning->getId()}, {}};
        EXPECT_EQ(stored, expected) << "new, moved or turned dynamic bodies only";
        ASSERT_EQ(frames[0]->getInputStates().size(), 1u);
        // Sent as "KeyDown", the type comes back in lower case. The button of a key message is -1,
        // meaning none.
        EXPECT_EQ(frames[0]->getInputStates()[0]->getEvent(), "keydown");
        EXPECT_EQ(frames[0]->getInputStates()[0]->getButton(), -1);
        ASSERT_EQ(frames[1]->getInputStates().size(), 1u);
        EXPECT_EQ(frames[1]->getInputStates()[0]->getButton(), 1);
        EXPECT_NE(frames[1]->getInputStates()[0]->getMouseState(), nullptr);
        // The file is examined after this call, when the record must stand under its final name
        // with no partial file beside it.
        recording.shutdown();
    }
    EXPECT_TRUE(std::filesystem::exists(recordPath("play.sav")));
    EXPECT_FALSE(std::filesystem::exists(recordPath("play.sav.partial")));
    EXPECT_FALSE(std::filesystem::exists(work / "play.sav")) << "written below the user data folder only";

    // Moves the dynamic bodies away from their recorded state, so the checks at the end can pass
    // only if the replay puts them back. The ground keeps its 5.0, which the replay must leave as
    // it is.
    for (quarn::physics::Body* body : {moving, turning}) {
        body->setPosition(Vector(0.0f, 0.0f, 0.0f));
        body->setOrientation(Quaternion());
    }
    Kernel playing;
    // Set before the replay because FrameHook reads the kernel state through the instance.
    Kernel::setInstance(&playing);
    FrameHook frames;
    playing.addHook(&frames);
    kernel::CloseInputControllerRefPtr closer(new kernel::CloseInputController());
    InputListener listener;
    auto* logger = new InputLogger(InputLogger::MODE_PLAY, "play.sav");
    playing.addComponent(logger);
    ASSERT_TRUE(playing.init());
    // Runs the whole record in one call and returns a status, 0 for success; no tick is called
    // from here.
    EXPECT_EQ(logger->replay(), 0);
    // The same pairs that were passed to the four recording ticks. They are compared exactly, so
    // the file must keep the doubles without rounding.
    const std::vector<std::pair<double, double>> times = {{0.0, 0.0}, {0.0, 0.05}, {0.05, 0.05}, {0.1, 0.05}};
    EXPECT_EQ(frames.frames, times);
    // The key was sent with Alt, yet the text has no " alt" at its end.
    EXPECT_EQ(listener.received, (std::vector<std::string>{"keydown key 285", "mousedown button 1"}));
    // The frames run as the frame loop's, which alone render and show them;
    // every frame ran, so the replayed Alt+F4 closed nothing, and the
    // record's end closed the game.
    EXPECT_EQ(frames.states, std::vector<Kernel::KernelState>(times.size(), Kernel::KERNEL_RUN));
    EXPECT_EQ(playing.getState(), Kernel::KERNEL_CLOSED);
    EXPECT_EQ(moving->position().x, 1.0f);
    EXPECT_EQ(turning->orientation().y, 1.0f);
    EXPECT_EQ(ground->position().x, 5.0f) << "static bodies are not recorded, so not put back";
    playing.shutdown();
}

// What a record file may not make the replay do.
TEST_F(InputLoggerTest, ReplayRefusesForeignEntriesAndStopsWhenTheGameCloses)
{
    // Makes a frame with one message whose key and mouse parts are chosen independently of its
    // type. That allows mismatches such as a "keyup" that carries only a mouse state.
    auto frameWith = [](const std::string& event, bool key, bool mouse) {
        kernel::FrameLogRefPtr frame(new kernel::FrameLog(0.0, 0.01));
        kernel::InputState state;
        state.setEvent(event);
        quarn::input::KeyState keyState;
        quarn::input::MouseState mouseState;
        if (key)
            state.setKeyState(&keyState);
        if (mouse)
            state.setMouseState(&mouseState);
        frame->addInputState(&state);
        return frame;
    };
    struct Case
    {
        const char* what;
        kernel::FrameLogRefPtr frame;
        int status;
    };
    const Case cases[] = {{"a key message", frameWith("keydown", true, false), 0},
                          {"a type that is no input type", frameWith("uninventedtype", true, false), 1},
                          {"a key message without its key", frameWith("keyup", false, true), 1},
                          {"a mouse message without its mouse", frameWith("mousedown", true, false), 1}};
    for (const Case& test : cases) {
        Kernel playing;
        // With the mode off, init succeeds although no such file was made, and the record is set
        // by hand before the replay.
        auto* logger = new InputLogger(InputLogger::MODE_OFF, "unused.sav");
        playing.addComponent(logger);
        ASSERT_TRUE(playing.init());
        kernel::RecordRefPtr record(new kernel::Record());
        record->addFrameLog(test.frame);
        logger->setRecord(record);
        EXPECT_EQ(logger->replay(), test.status) << test.what;
        playing.shutdown();
    }
    EXPECT_EQ(MessageTypeRegistry::instance().findMessageType("uninventedtype"), nullptr)
        << "a record makes no message types";

    // A frame that closes the game is the last one run.
    class Closer : public kernel::DefaultKernelHook
    {
    public:
        explicit Closer(Kernel& kernel) : m_kernel(kernel) {}
        void preUpdate(double, double) override
        {
            // Closes the game in the second of five frames. A count that stays at 2 shows that the
            // other three were skipped, and the replay still returns 0, as it does after a full
            // run.
            if (++frames == 2)
                m_kernel.closeApp();
        }
        int frames = 0;

    private:
        Kernel& m_kernel;
    };
    Kernel playing;
    Closer closer(playing);
    playing.addHook(&closer);
    auto* logger = new InputLogger(InputLogger::MODE_OFF, "unused.sav");
    playing.addComponent(logger);
    ASSERT_TRUE(playing.init());
    kernel::RecordRefPtr record(new kernel::Record());
    for (int i = 0; i < 5; ++i)
        record->addFrameLog(kernel::FrameLogRefPtr(new kernel::FrameLog(i * 0.1, 0.1)));
    logger->setRecord(record);
    EXPECT_EQ(logger->replay(), 0);
    EXPECT_EQ(closer.frames, 2);
    playing.shutdown();
}

// Accepts a plain file name and nothing that could lead elsewhere: a parent folder, a subfolder,
// an empty name and an absolute path are refused. The error comes from getPath, not from the
// constructor, which is called outside the check.
TEST_F(InputLoggerTest, TheRecordFileIsOneNameBelowTheUserDataFolder)
{
    for (const char* name : {"../record.sav", "a/b.sav", "", "..", "/tmp/record.sav"}) {
        InputLogger logger(InputLogger::MODE_RECORD, name);
        EXPECT_THROW(logger.getPath(), quarn::core::Exception) << name;
    }
    InputLogger logger(InputLogger::MODE_RECORD, "mine.sav");
    EXPECT_EQ(std::filesystem::path(logger.getPath()), recordPath("mine.sav"));

    // Play mode needs its file at init, so a missing one already fails there and not at the later
    // replay.
    InputLogger missing(InputLogger::MODE_PLAY, "missing.sav");
    Kernel playing;
    EXPECT_THROW(missing.initImpl(playing), quarn::io::FileNotFoundException);
}

// The record keeps the seed the generators started from; a replay starts
// them from it again.
TEST_F(InputLoggerTest, TheRecordCarriesTheRandomSeed)
{
    quarn::startup::RandomSeeds::setFixedSeed(4711);
    {
        Kernel recording;
        auto* logger = new InputLogger(InputLogger::MODE_RECORD, "seeded.sav");
        recording.addComponent(logger);
        ASSERT_TRUE(recording.init());
        EXPECT_EQ(logger->getRecord()->getSeed(), 4711u);
        recording.shutdown();
    }
    // Replaces the seed between recording and replay. If 4711 is reported afterwards, it can only
    // have come from the file.
    quarn::startup::RandomSeeds::setFixedSeed(1);
    // Draws the number that follows directly from state 4711, as the expected value. The generator
    // is shared, so it is set to 1 below; otherwise the later comparison would start from the
    // wrong state.
    const double first = [] {
        quarn::pebblewick::contactHandlerRandom().setState(4711);
        return quarn::pebblewick::contactHandlerRandom().next();
    }();
    quarn::pebblewick::contactHandlerRandom().setState(1);
    Kernel playing;
    auto* logger = new InputLogger(InputLogger::MODE_PLAY, "seeded.sav");
    playing.addComponent(logger);
    ASSERT_TRUE(playing.init());
    EXPECT_EQ(quarn::startup::RandomSeeds::seed(), 4711u);
    // Equal first numbers show that init restarted the generator itself and did not merely report
    // the recorded seed.
    EXPECT_EQ(quarn::pebblewick::contactHandlerRandom().next(), first);
    playing.shutdown();
}

// Bytes that are no record, or a record of another type, are refused.
TEST_F(InputLoggerTest, ReadingRefusesWhatIsNoRecord)
{
    std::istringstream garbage("not a record at all");
    EXPECT_ANY_THROW(InputLogger::readRecord(garbage));

    // A well-formed stream whose root is a frame log, so the refusal must come from checking the
    // type and not from broken bytes.
    std::ostringstream other;
    quarn::serialize::BinarySaveToken token;
    kernel::FrameLogRefPtr frame(new kernel::FrameLog(1.0, 2.0));
    quarn::serialize::Serializer::saveToStream(other, quarn::reflect::Value(frame), token);
    std::istringstream otherIn(other.str());
    EXPECT_THROW(InputLogger::readRecord(otherIn), quarn::core::Exception);

    // Objects of other types are not made at all, so none is left over.
    std::ostringstream foreign;
    quarn::core::RefPtr<quarn::pebblewick::Item> item(new quarn::pebblewick::Item());
    quarn::serialize::Serializer::saveToStream(foreign, quarn::reflect::Value(item), token);
    std::istringstream foreignIn(foreign.str());
    EXPECT_THROW(InputLogger::readRecord(foreignIn), quarn::core::Exception);
}

} // namespace
