// Arbitrary X events into the X11 input manager's event hook: nothing it is
// handed may crash it, only the table's keys may become held, and the mouse
// moves each frame sends add up to the frame's motion, however a press
// splits it. Runs on the X server of $DISPLAY when there is one, else
// without a display.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "quarn/input/genericdevices.h"
#include "quarn/input/keytable.h"
#include "quarn/input/messagebindings.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/input/x11/x11inputmanager.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

using quarn::input::InputManager;
using quarn::input::x11::RawMotionReader;
using quarn::input::x11::X11InputManager;

namespace {

// Raw motion names devices of every kind the reader tells apart, beside
// those the server lists: a mouse, a tablet with and without a range, and an
// injecting device. Their ids lie above those of real devices.
constexpr int NAMED_SOURCES = 4;
constexpr int FIRST_NAMED_SOURCE = 200;

RawMotionReader::Source namedSource(int index)
{
    RawMotionReader::Source source;
    if (index == 1 || index == 2)
        for (RawMotionReader::Axis& axis : source.axes)
            axis = {true, index == 1 ? -100.0 : 0.0, index == 1 ? 32767.0 : 0.0};
    source.injected = index == 3;
    return source;
}

struct Manager : X11InputManager
{
    using X11InputManager::X11InputManager;
    // Named again when a change of the devices made the manager forget them.
    void nameSources()
    {
        for (int i = 0; i < NAMED_SOURCES; ++i)
            if (!rawSources().knows(FIRST_NAMED_SOURCE + i))
                rawSources().setSource(FIRST_NAMED_SOURCE + i, namedSource(i));
    }
};

struct Server
{
    Display* display = XOpenDisplay(nullptr);
    Window window = display ? XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, 0, 0) : 0;
    int opcode = 0;
    Server()
    {
        int event, error;
        if (display)
            XQueryExtension(display, "XInputExtension", &opcode, &event, &error);
    }
};

// Adds up the relative motion of the mouse moves it is sent, wrapping as
// the device's own differences do.
class MoveSum : public quarn::logic::message::MessageTopicSubscriber
{
public:
    MoveSum() { registerTopic("/quarn/input/mouse"); }
    void receive(quarn::logic::message::Message* message) override
    {
        if (message->getMessageType()->typeName() != "mousemove")
            return;
        const auto& relative = static_cast<quarn::input::MouseMessage*>(message)->m_state.m_relativeAxisStates;
        for (std::size_t i = 0; i < 2 && i < relative.size(); ++i)
            sum[i] += static_cast<std::uint32_t>(relative[i]);
    }
    std::uint32_t sum[2] = {0, 0};
};

void update(X11InputManager& manager, MoveSum& moves)
{
    moves.sum[0] = moves.sum[1] = 0;
    manager.update(0.0, 0.1);
    const auto& relative = manager.getGenericMouse()->mouseState().m_relativeAxisStates;
    for (std::size_t i = 0; i < 2; ++i)
        if (moves.sum[i] != static_cast<std::uint32_t>(relative[i]))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Server server;
    auto* manager = new Manager(server.display, server.window);
    InputManager::setInstance(manager);
    manager->devices();
    quarn::core::RefPtr<quarn::input::MessageMouseInputBinding> binding(new quarn::input::MessageMouseInputBinding);
    binding->setDevice(manager->getGenericMouse());
    manager->addInputBinding(binding.get());
    MoveSum moves;
    unsigned char mask[4] = {};
    double values[32] = {};
    XIRawEvent raw{};
    raw.valuators.mask = mask;
    raw.raw_values = values;
    while (size > 0) {
        XEvent event{};
        const size_t n = size < 96 ? size : 96; // up to the key code and button
        std::memcpy(&event, data, n);
        data += n;
        size -= n;
        event.type = static_cast<unsigned>(event.type) % LASTEvent;
        event.xany.display = server.display;
        if (event.type == GenericEvent) {
            // What the display hands over: a cookie of XInput's or another's,
            // its data fetched or not.
            std::memcpy(mask, &event.xcookie.serial, sizeof(mask));
            raw.valuators.mask_len = static_cast<int>(event.xcookie.cookie % 5);
            for (int i = 0; i < 32; ++i)
                values[i] = static_cast<double>(static_cast<int8_t>(mask[i % 4])) * 1.5;
            event.xcookie.extension = event.xcookie.extension & 1 ? server.opcode : event.xcookie.extension;
            event.xcookie.data = server.display && (event.xcookie.cookie & 8) ? nullptr : &raw;
            // Sources the server may list (its own ids are small) or the
            // named ones.
            const unsigned pick = event.xcookie.cookie >> 4 & 15;
            raw.sourceid = pick < 8 ? static_cast<int>(pick) : FIRST_NAMED_SOURCE + static_cast<int>(pick % NAMED_SOURCES);
            manager->nameSources();
        }
        manager->handleEvent(event);
        if (event.xany.serial % 7 == 0)
            manager->setRelativeMouse(!manager->isRelativeMouse());
        if (event.xany.serial % 3 == 0)
            update(*manager, moves);
    }
    update(*manager, moves);
    const quarn::input::KeyboardState& keys = manager->getGenericKeyboard()->keyboardState();
    for (size_t code = 0; code < keys.m_keys.size(); ++code)
        if (keys.m_keys[code] && !quarn::input::keyName(static_cast<int>(code)))
            std::abort();
    InputManager::destroyInputManager();
    return 0;
}
