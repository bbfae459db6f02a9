#include "quarn/input/messagebindings.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "quarn/input/keytable.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/logic/message/messagetyperegistry.h"

namespace quarn::input {

using quarn::logic::message::MessageTopic;
using quarn::logic::message::MessageType;
using quarn::logic::message::MessageTypeRegistry;

void deliverAlong(MessageTopic* topic, quarn::logic::message::Message* message)
{
    quarn::logic::message::MessageRefPtr held(message);
    for (; topic; topic = topic->getParent())
        topic->deliverToSubscribers(message);
}

namespace {

// Whether the bytes from first up to last (at most 8 on) are all zero; those
// past size count as zero.
bool allZero(const std::uint8_t* bytes, std::size_t size, std::size_t first, std::size_t last)
{
    if (last == first + 8 && last <= size) {
        std::uint64_t word;
        std::memcpy(&word, bytes + first, 8);
        return word == 0;
    }
    std::uint8_t any = 0;
    for (std::size_t i = first; i < std::min(last, size); ++i)
        any |= bytes[i];
    return any == 0;
}

// The device as the class its type names: only Keyboard, Mouse and Joystick
// hand a type to InputDevice, so the tag tells the class without a dynamic_cast
// each frame.
template <class Device>
Device* deviceOfType(InputDevice* device, int type)
{
    return device && device->type() == type ? static_cast<Device*>(device) : nullptr;
}

// As allZero, for any range, a word at a time.
bool allZeroRange(const std::uint8_t* bytes, std::size_t size, std::size_t first, std::size_t last)
{
    const std::size_t end = std::min(last, size);
    std::uint64_t any = 0;
    std::size_t i = first;
    for (; i + 8 <= end; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        any |= word;
    }
    for (; i < end; ++i)
        any |= bytes[i];
    return any == 0;
}

// The relative axes of a part of the frame's motion: x and y as the
// change from one list to the other, the rest as the device gave them.
AxisStateList relativeAxes(AxisStateList relative, const AxisStateList& now, const AxisStateList& before)
{
    for (std::size_t i = 0; i < 2 && i < relative.size(); ++i)
        relative[i] = (i < now.size() ? now[i] : 0) - (i < before.size() ? before[i] : 0);
    return relative;
}

MessageType* typeOnTopic(const char* name, MessageTopic* topic)
{
    MessageType* type = MessageTypeRegistry::instance().registerMessageType(name);
    type->addTopic(topic);
    return type;
}

} // namespace

MessageKeyboardInputBinding::MessageKeyboardInputBinding() : m_keyStates(KEY_CODE_COUNT)
{
    MessageTypeRegistry& registry = MessageTypeRegistry::instance();
    const char* const topics[] = {TOPIC, nullptr};
    const char* const noParameters[] = {nullptr};
    MessageTopic::findOrCreate(TOPIC);
    m_keyRepeatType = registry.defineMessageType("KeyRepeat", topics, noParameters);
    m_keyDownType = registry.defineMessageType("KeyDown", topics, noParameters);
    m_keyUpType = registry.defineMessageType("KeyUp", topics, noParameters);
    for (const KeyTableRow& row : keyTable())
        m_actions[row.name] = row.name;
}

void MessageKeyboardInputBinding::registerAction(const std::string& event, const std::string& action)
{
    const char* const topics[] = {"/quarn/action", nullptr};
    const char* const parameters[] = {"keyCode", "keyState", "action", nullptr};
    MessageTypeRegistry::instance().defineMessageType(action, topics, parameters);
    ActionInputBinding::registerAction(event, action);
}

void MessageKeyboardInputBinding::update(double, double deltaTime)
{
    auto* keyboard = deviceOfType<Keyboard>(m_device.get(), InputDevice::TYPE_KEYBOARD);
    if (!keyboard)
        return;
    const KeyboardState& keys = keyboard->keyboardState();
    // Every code is stepped each frame, so the states are read straight from
    // the arrays; only keys with something to say reach the name table. A
    // subscriber may press keys, so the arrays and the modifiers are read
    // again after each delivery.
    const std::uint8_t* now = nullptr;
    const std::uint8_t* before = nullptr;
    std::size_t nowSize = 0, beforeSize = 0;
    bool alt = false, ctrl = false, meta = false, shift = false;
    auto read = [&] {
        now = keys.m_keys.data();
        before = keys.m_previousKeys.data();
        nowSize = keys.m_keys.size();
        beforeSize = keys.m_previousKeys.size();
        auto held = [&](std::size_t code) { return code < nowSize && now[code] != 0; };
        alt = held(308) || held(307);
        ctrl = held(306) || held(305);
        meta = held(310) || held(309);
        shift = held(304) || held(303);
    };
    read();
    // A group of 8 codes whose keys are all up now and before, and whose
    // states are already KEY_NONE, would only be written what it holds.
    for (std::size_t first = 0; first < std::size_t(KEY_CODE_COUNT); first += 8) {
        const std::size_t block = first / 64;
        // A whole quiet block of 64 codes is passed over at once.
        if (first % 64 == 0 && m_activeKeys[block] == 0) {
            const std::size_t blockEnd = std::min(first + 64, std::size_t(KEY_CODE_COUNT));
            if (allZeroRange(now, nowSize, first, blockEnd) && allZeroRange(before, beforeSize, first, blockEnd)) {
                first = blockEnd - 8;
                continue;
            }
        }
        const std::size_t last = std::min(first + 8, std::size_t(KEY_CODE_COUNT));
        if (((m_activeKeys[block] >> (first % 64)) & 0xFF) == 0 && allZero(now, nowSize, first, last) &&
            allZero(before, beforeSize, first, last))
            continue;
        for (std::size_t index = first; index < last; ++index) {
            const bool isDown = index < nowSize && now[index];
            const bool wasDown = index < beforeSize && before[index];
            // Going down or up needs the code in both arrays, as the
            // keyboard state's own keyDown and keyUp see it.
            const bool known = index < nowSize && index < beforeSize;
            const std::uint64_t bit = std::uint64_t(1) << (index % 64);
            // Most keys are up and were up: KEY_NONE, already so unless its bit says otherwise.
            if (!isDown && !wasDown && !(m_activeKeys[block] & bit))
                continue;
            const int code = static_cast<int>(index);
            KeyState& state = m_keyStates[index];
            state.keyCode = code;
            if (known && !wasDown && isDown)
                state.keyStatus = KeyState::KEY_DOWN;
            else if (isDown)
                state.keyStatus = KeyState::KEY_PRESSED;
            else if (known && wasDown)
                state.keyStatus = KeyState::KEY_UP;
            else
                state.keyStatus = KeyState::KEY_NONE;
            if (state.keyStatus == KeyState::KEY_NONE)
                m_activeKeys[block] &= ~bit;
            else
                m_activeKeys[block] |= bit;
            state.pressedSince = state.keyStatus == KeyState::KEY_PRESSED ? state.pressedSince + deltaTime : 0.0;
            MessageType* type = state.keyStatus == KeyState::KEY_DOWN      ? m_keyDownType
                                : state.keyStatus == KeyState::KEY_PRESSED ? m_keyRepeatType
                                : state.keyStatus == KeyState::KEY_UP      ? m_keyUpType
                                                                            : nullptr;
            if (!type || !keyName(code))
                continue;
            quarn::core::RefPtr<KeyboardMessage> message(new KeyboardMessage(type, state));
            message->m_alt = alt;
            message->m_ctrl = ctrl;
            message->m_meta = meta;
            message->m_shift = shift;
            message->deliver();
            read();
        }
    }
}

void MessageMouseInputBinding::setDevice(InputDevice* device)
{
    ActionInputBinding::setDevice(device);
    if (!device)
        return;
    m_topicPath = "/quarn/input/mouse/" + device->identifier().decode();
    MessageTopic* topic = MessageTopic::findOrCreate(m_topicPath);
    m_topic = topic;
    m_mouseMoveType = typeOnTopic("MouseMove", topic);
    m_mouseDownType = typeOnTopic("MouseDown", topic);
    m_mouseUpType = typeOnTopic("MouseUp", topic);
    m_mouseRepeatType = typeOnTopic("MouseRepeat", topic);
}

void MessageMouseInputBinding::update(double, double deltaTime)
{
    auto* mouse = deviceOfType<Mouse>(m_device.get(), InputDevice::TYPE_MOUSE);
    if (!mouse || m_topicPath.empty())
        return;
    MouseState& state = mouse->mouseState();
    MessageTopic* topic = m_topic;
    // Motion that came after a press of this frame is the press's: a stroke
    // drawn within one frame must start where the button went down. The
    // motion before the press and the buttons then see the mouse as it was
    // at the press, and the rest of the motion follows the buttons.
    std::optional<MouseState> atPress;
    if (!state.m_axisStatesAtPress.empty()) {
        atPress = state;
        atPress->m_axisStatesAtPress.clear();
        atPress->m_axisStates = state.m_axisStatesAtPress;
        atPress->m_relativeAxisStates =
            relativeAxes(state.m_relativeAxisStates, atPress->m_axisStates, state.m_previousAxisStates);
        if (atPress->m_axisStates != state.m_previousAxisStates)
            deliverAlong(topic, new MouseMessage(m_mouseMoveType, *atPress, MouseState::BUTTON_UNKNOWN));
    } else if (!state.m_unchanged || state.m_axisStates != state.m_previousAxisStates) {
        deliverAlong(topic, new MouseMessage(m_mouseMoveType, state, MouseState::BUTTON_UNKNOWN));
    }
    for (std::size_t i = 0; i < state.m_buttonStates.size(); ++i) {
        const std::int32_t button = i < 3 ? static_cast<std::int32_t>(i) : MouseState::BUTTON_UNKNOWN;
        MessageType* type = nullptr;
        switch (state.m_buttonStates[i]) {
        case MouseState::BUTTON_STATE_DOWN:
            state.m_pressedSince = 0.0;
            type = m_mouseDownType;
            break;
        case MouseState::BUTTON_STATE_UP: type = m_mouseUpType; break;
        case MouseState::BUTTON_STATE_PRESSED:
            state.m_pressedSince += deltaTime;
            type = m_mouseRepeatType;
            break;
        default: break;
        }
        if (!type)
            continue;
        if (atPress)
            atPress->m_pressedSince = state.m_pressedSince;
        deliverAlong(topic, new MouseMessage(type, atPress ? *atPress : state, button));
    }
    if (atPress) {
        MouseState afterPress = state;
        afterPress.m_axisStatesAtPress.clear();
        afterPress.m_previousAxisStates = atPress->m_axisStates;
        afterPress.m_relativeAxisStates =
            relativeAxes(state.m_relativeAxisStates, state.m_axisStates, atPress->m_axisStates);
        deliverAlong(topic, new MouseMessage(m_mouseMoveType, afterPress, MouseState::BUTTON_UNKNOWN));
    }
}

MessageJoystickInputBinding::MessageJoystickInputBinding(const std::string& id)
    : m_topicPath("/quarn/input/joystick/" + id)
{
}

void MessageJoystickInputBinding::setDevice(InputDevice* device)
{
    ActionInputBinding::setDevice(device);
    if (!device)
        return;
    MessageTopic* topic = MessageTopic::findOrCreate(m_topicPath);
    m_topic = topic;
    m_joystickType = typeOnTopic("Joystick", topic);
    m_joystickDownType = typeOnTopic("JoystickDown", topic);
    m_joystickRepeatType = typeOnTopic("JoystickRepeat", topic);
    m_joystickUpType = typeOnTopic("JoystickUp", topic);
}

void MessageJoystickInputBinding::update(double, double deltaTime)
{
    auto* pad = deviceOfType<Joystick>(m_device.get(), InputDevice::TYPE_JOYSTICK);
    if (!pad || !m_joystickType)
        return;
    JoystickState& state = pad->joystickState();
    MessageTopic* topic = m_topic;
    for (ButtonState button : state.m_buttonStates) {
        if (button == MouseState::BUTTON_STATE_DOWN) {
            state.m_pressedSince = 0.0;
            deliverAlong(topic, new JoystickMessage(m_joystickDownType, state, pad));
        } else if (button == MouseState::BUTTON_STATE_PRESSED) {
            state.m_pressedSince += deltaTime;
            deliverAlong(topic, new JoystickMessage(m_joystickRepeatType, state, pad));
        } else if (button == MouseState::BUTTON_STATE_UP) {
            deliverAlong(topic, new JoystickMessage(m_joystickUpType, state, pad));
        }
    }
    bool offCentre = false;
    for (double axis : state.m_axes)
        offCentre = offCentre || axis != 0.0;
    if (!state.m_unchanged || offCentre)
        deliverAlong(topic, new JoystickMessage(m_joystickType, state, pad));
}

} // namespace quarn::input
