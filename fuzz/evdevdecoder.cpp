// Pads with arbitrary capabilities and arbitrary events: the decoder keeps
// every axis in -1..1, every button inside the device's count, and lets a
// vanished pad go without fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "quarn/input/x11/evdevjoystick.h"
#include "quarn/input/x11/padinputmanager.h"
#include "quarn/input/x11/xpadjoystick.h"
#include "tests/quarn/input/scriptedevdevsource.h"

using quarn::input::InputDeviceRefPtr;
using quarn::input::InputManager;
using quarn::input::JoystickState;
using quarn::input::test::ScriptedEvdevSource;

namespace {

struct Bytes
{
    const uint8_t* data;
    size_t size;
    template <class T>
    T take()
    {
        // Starts at zero because a short rest fills only the first bytes: on a little-endian
        // machine a single 5 left for an int32_t gives 5, and an empty rest gives 0.
        T value{};
        const size_t n = size < sizeof(T) ? size : sizeof(T);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

void check(const JoystickState& state)
{
    // The negated form also catches NaN, for which both comparisons are false.
    for (double axis : state.m_axes)
        if (!(axis >= -1.0 && axis <= 1.0))
            std::abort();
    if (state.m_buttonStates.size() != state.m_previousButtonStates.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in{data, size};
    auto source = std::make_shared<ScriptedEvdevSource>();
    // One to three devices, never none, as the event loop takes a remainder by their number.
    const int deviceCount = in.take<uint8_t>() % 3 + 1;
    for (int d = 0; d < deviceCount; ++d) {
        const uint8_t flags = in.take<uint8_t>();
        std::vector<int> keys;
        for (int k = in.take<uint8_t>() % 16; k > 0; --k)
            keys.push_back(in.take<uint16_t>() % (KEY_MAX + 1));
        std::vector<ScriptedEvdevSource::AxisRange> axes;
        // The range values are unconstrained, so an axis may be empty or reversed.
        for (int a = in.take<uint8_t>() % 10; a > 0; --a)
            axes.push_back({in.take<uint8_t>() % (ABS_MAX + 1), in.take<int32_t>(), in.take<int32_t>()});
        auto& device = source->add(flags & 1 ? "xpad" : "hid-generic", keys, axes);
        device.rumble = flags & 2;
        device.vendor = in.take<uint16_t>();
        device.product = in.take<uint16_t>();
    }
    // The source is installed before the manager is created, so the manager finds the scripted
    // pads.
    quarn::input::x11::setEvdevSource(source);
    auto* manager = new quarn::input::x11::X11PadInputManager;
    InputManager::setInstance(manager);
    manager->devices();
    while (in.size > 0) {
        const uint8_t head = in.take<uint8_t>();
        auto& device = source->devices()[head % source->devices().size()];
        // The top bit polls and checks instead of queueing an event, so several events can pile up
        // between two updates.
        if (head & 0x80) {
            manager->update(0.0, 0.1);
            for (const InputDeviceRefPtr& pad : manager->devices())
                if (pad->type() == quarn::input::InputDevice::TYPE_JOYSTICK) {
                    auto& joystick = static_cast<quarn::input::Joystick&>(*pad);
                    check(joystick.joystickState());
                    // Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and
                    // 0xFF becomes 0xFFFF.
                    joystick.joystickState().m_motorSpeeds[0] = static_cast<uint16_t>(head * 257);
                    joystick.setVibration();
                }
            continue;
        }
        // The event below is still queued for the vanished pad, and later ones may follow.
        if (head & 0x40)
            device.gone = true;
        const int type = in.take<uint8_t>() % (EV_MAX + 1);
        const int code = in.take<uint16_t>() % (KEY_MAX + 1);
        source->push(device, type, code, in.take<int32_t>());
    }
    // Handles events queued since the last poll; the manager then goes before its source does.
    manager->update(0.0, 0.1);
    InputManager::destroyInputManager();
    quarn::input::x11::setEvdevSource(nullptr);
    return 0;
}
