// One frame of input with a keyboard, a mouse and four console pads through
// InputManager::update and the three message bindings, against building and
// delivering the same messages directly. Each run is FRAMES frames.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/messagebindings.h"
#include "quarn/input/x11/padinputmanager.h"
#include "quarn/input/x11/xpadjoystick.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "tests/quarn/input/scriptedevdevsource.h"

namespace {

using namespace quarn::input;
using quarn::logic::message::Message;
using quarn::logic::message::MessageTopic;
using quarn::logic::message::MessageTopicSubscriber;
using quarn::logic::message::MessageTypeRegistry;

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) only checks that
// the program works.
const int FRAMES = std::getenv("QUARN_BENCH_SMOKE") ? 10 : 1000;
constexpr int PADS = 4;
// Scene presses these once and never releases them; BM_DirectDelivery sends one key repeat for
// each of them per frame.
const int HELD_KEYS[] = {'w', 'a', 304, 32};

class Counter : public MessageTopicSubscriber
{
public:
    // Subscribes to the path above the mouse and joystick topics used in BM_DirectDelivery, so one
    // counter serves all devices.
    Counter() { registerTopic("/quarn/input"); }
    void receive(Message* message) override
    {
        ++count;
        benchmark::DoNotOptimize(message);
    }
    long long count = 0;
};

// The manager with its devices, bindings and a scripted pad source.
struct Scene
{
    std::shared_ptr<test::ScriptedEvdevSource> source = std::make_shared<test::ScriptedEvdevSource>();
    // Handed over to InputManager::setInstance and ended through destroyInputManager, so Scene
    // must not delete it.
    x11::X11PadInputManager* manager = nullptr;
    Counter counter;

    Scene()
    {
        // The axis limits matter to arrive(), whose values for ABS_X have to stay within -32768 to
        // 32767.
        for (int i = 0; i < PADS; ++i)
            source->add("xpad", {BTN_A, BTN_B, BTN_START},
                        {{ABS_X, -32768, 32767}, {ABS_Y, -32768, 32767}, {ABS_Z, 0, 255}});
        // The scripted source, already filled with its pads, is set before the manager is
        // constructed, so the manager starts with it in place.
        x11::setEvdevSource(source);
        manager = new x11::X11PadInputManager;
        InputManager::setInstance(manager);
        // Each binding gets its device before it is added to the manager.
        auto keys = quarn::core::RefPtr<MessageKeyboardInputBinding>(new MessageKeyboardInputBinding);
        keys->setDevice(manager->getGenericKeyboard());
        manager->addInputBinding(keys.get());
        auto mouse = quarn::core::RefPtr<MessageMouseInputBinding>(new MessageMouseInputBinding);
        mouse->setDevice(manager->getGenericMouse());
        manager->addInputBinding(mouse.get());
        for (int i = 0; i < PADS; ++i) {
            auto pad = quarn::core::RefPtr<MessageJoystickInputBinding>(
                new MessageJoystickInputBinding(std::to_string(i)));
            // Pads are looked up as joystick0 to joystick3, while their bindings are named just 0
            // to 3, the same numbers that end the joystick topics below.
            pad->setDevice(manager->getDevice(quarn::core::Identifier("joystick" + std::to_string(i))));
            manager->addInputBinding(pad.get());
        }
        for (int code : HELD_KEYS)
            manager->getGenericKeyboard()->keyDown(code);
        manager->getGenericMouse()->buttonDown(0);
        // The keyboard and mouse are pressed directly on their devices, but the pads' presses are
        // only queued in the source here.
        for (auto& device : source->devices())
            source->push(device, EV_KEY, BTN_A, 1);
    }
    // The manager is destroyed while the source is still set; only then is the source withdrawn.
    ~Scene()
    {
        InputManager::destroyInputManager();
        x11::setEvdevSource(nullptr);
    }

    // What arrives in one frame: the mouse moves, every pad's stick moves.
    void arrive(int frame)
    {
        // The position wraps at the edges of a 640 by 480 area: frame 700 moves the mouse to (60,
        // 220).
        manager->getGenericMouse()->move(frame % 640, frame % 480);
        // The stick shifts by 97 a frame, so its value differs from the one before. Frame 0 gives
        // -32768, frame 1 gives -32671, and the modulo keeps later frames in range: 700 * 97 =
        // 67,900 wraps to 2,364 and gives -30,404.
        for (auto& device : source->devices())
            source->push(device, EV_ABS, ABS_X, (frame * 97) % 65536 - 32768);
    }
};

void BM_ManagerUpdate(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        for (int frame = 0; frame < FRAMES; ++frame) {
            // Input arrives before the update, so that each update has fresh events to handle.
            scene.arrive(frame);
            scene.manager->update(frame * 0.016, 0.016);
        }
    // Averages over all frames of all iterations. The count runs from Scene's construction, so
    // messages caused by the initial presses are included.
    state.counters["messages/frame"] =
        static_cast<double>(scene.counter.count) / (static_cast<double>(state.iterations()) * FRAMES);
    // An item is a frame, not a message, so the rates of the two benchmarks compare directly.
    state.SetItemsProcessed(state.iterations() * FRAMES);
}

// The same messages per frame, made from states at hand and delivered
// straight to their topics.
void BM_DirectDelivery(benchmark::State& state)
{
    Scene scene;
    // These updates run outside the timed loop and let the manager handle the queued pad presses
    // before the states are used for messages.
    scene.manager->update(0.0, 0.016);
    scene.manager->update(0.016, 0.016);
    // Message types, topics and pads are looked up once up front, which leaves only building and
    // delivering messages in the loop.
    MessageTypeRegistry& registry = MessageTypeRegistry::instance();
    auto* keyRepeat = registry.getMessageType("keyrepeat");
    auto* mouseMove = registry.getMessageType("mousemove");
    auto* mouseRepeat = registry.getMessageType("mouserepeat");
    auto* padAxes = registry.getMessageType("joystick");
    auto* padRepeat = registry.getMessageType("joystickrepeat");
    MessageTopic* mouseTopic = MessageTopic::findOrCreate("/quarn/input/mouse/mouse");
    MessageTopic* padTopics[PADS];
    Joystick* pads[PADS];
    for (int i = 0; i < PADS; ++i) {
        padTopics[i] = MessageTopic::findOrCreate("/quarn/input/joystick/" + std::to_string(i));
        // The cast is unchecked, so the names must belong to joysticks, as Scene sets them up.
        pads[i] = static_cast<Joystick*>(scene.manager->getDevice(quarn::core::Identifier("joystick" + std::to_string(i))));
    }
    // A reference, not a copy; the loop never moves the mouse, so every mouse message is built
    // from the same state.
    const MouseState& mouse = scene.manager->getGenericMouse()->mouseState();
    KeyState key;
    key.keyStatus = KeyState::KEY_PRESSED;
    // Drops what the two updates above delivered, so that only messages from the loop are
    // averaged.
    scene.counter.count = 0;
    for (auto _ : state)
        for (int frame = 0; frame < FRAMES; ++frame) {
            // A frame makes 4 key, 2 mouse and 4 * 2 pad messages, 14 in all. One KeyState serves
            // all the keys, with just its code changed.
            for (int code : HELD_KEYS) {
                key.keyCode = code;
                // Held in a RefPtr because the message is still needed after construction, to set
                // its shift flag and deliver it.
                quarn::core::RefPtr<KeyboardMessage> message(new KeyboardMessage(keyRepeat, key));
                message->m_shift = true;
                message->deliver();
            }
            deliverAlong(mouseTopic, new MouseMessage(mouseMove, mouse, MouseState::BUTTON_UNKNOWN));
            deliverAlong(mouseTopic, new MouseMessage(mouseRepeat, mouse, 0));
            for (int i = 0; i < PADS; ++i) {
                deliverAlong(padTopics[i], new JoystickMessage(padRepeat, pads[i]->joystickState(), pads[i]));
                deliverAlong(padTopics[i], new JoystickMessage(padAxes, pads[i]->joystickState(), pads[i]));
            }
        }
    state.counters["messages/frame"] =
        static_cast<double>(scene.counter.count) / (static_cast<double>(state.iterations()) * FRAMES);
    state.SetItemsProcessed(state.iterations() * FRAMES);
}

// Benchmarks run in the order of registration, so the direct delivery that serves as the yardstick
// is reported first.
BENCHMARK(BM_DirectDelivery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManagerUpdate)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
