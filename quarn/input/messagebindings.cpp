#include "quarn/input/messagebindings.h"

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
    auto* keyboard = dynamic_cast<Keyboard*>(m_device.get());
    if (!keyboard)
        return;
    const KeyboardState& keys = keyboard->keyboardState();
    for (int code = 0; code <= MAX_KEY_CODE; ++code) {
        KeyState& state = m_keyStates[code];
        state.keyCode = code;
        if (keys.keyDown(code))
            state.keyStatus = KeyState::KEY_DOWN;
        else if (keys.keyPressed(code))
            state.keyStatus = KeyState::KEY_PRESSED;
        else if (keys.keyUp(code))
            state.keyStatus = KeyState::KEY_UP;
        else
            state.keyStatus = KeyState::KEY_NONE;
        state.pressedSince = state.keyStatus == KeyState::KEY_PRESSED ? state.pressedSince + deltaTime : 0.0;
        if (!keyName(code))
            continue;
        MessageType* type = state.keyStatus == KeyState::KEY_DOWN      ? m_keyDownType
                            : state.keyStatus == KeyState::KEY_PRESSED ? m_keyRepeatType
                            : state.keyStatus == KeyState::KEY_UP      ? m_keyUpType
                                                                        : nullptr;
        if (!type)
            continue;
        quarn::core::RefPtr<KeyboardMessage> message(new KeyboardMessage(type, state));
        message->m_alt = keys.keyPressed(308) || keys.keyPressed(307);
        message->m_ctrl = keys.keyPressed(306) || keys.keyPressed(305);
        message->m_meta = keys.keyPressed(310) || keys.keyPressed(309);
        message->m_shift = keys.keyPressed(304) || keys.keyPressed(303);
        message->deliver();
    }
}

void MessageMouseInputBinding::setDevice(InputDevice* device)
{
    ActionInputBinding::setDevice(device);
    if (!device)
        return;
    m_topicPath = "/quarn/input/mouse/" + device->identifier().decode();
    MessageTopic* topic = MessageTopic::findOrCreate(m_topicPath);
    m_mouseMoveType = typeOnTopic("MouseMove", topic);
    m_mouseDownType = typeOnTopic("MouseDown", topic);
    m_mouseUpType = typeOnTopic("MouseUp", topic);
    m_mouseRepeatType = typeOnTopic("MouseRepeat", topic);
}

void MessageMouseInputBinding::update(double, double deltaTime)
{
    auto* mouse = dynamic_cast<Mouse*>(m_device.get());
    if (!mouse || m_topicPath.empty())
        return;
    MouseState& state = mouse->mouseState();
    MessageTopic* topic = MessageTopic::findOrCreate(m_topicPath);
    if (!state.m_unchanged || state.m_axisStates != state.m_previousAxisStates)
        deliverAlong(topic, new MouseMessage(m_mouseMoveType, state, MouseState::BUTTON_UNKNOWN));
    for (std::size_t i = 0; i < state.m_buttonStates.size(); ++i) {
        const std::int32_t button = i < 3 ? static_cast<std::int32_t>(i) : MouseState::BUTTON_UNKNOWN;
        switch (state.m_buttonStates[i]) {
        case MouseState::BUTTON_STATE_DOWN:
            state.m_pressedSince = 0.0;
            deliverAlong(topic, new MouseMessage(m_mouseDownType, state, button));
            break;
        case MouseState::BUTTON_STATE_UP:
            deliverAlong(topic, new MouseMessage(m_mouseUpType, state, button));
            break;
        case MouseState::BUTTON_STATE_PRESSED:
            state.m_pressedSince += deltaTime;
            deliverAlong(topic, new MouseMessage(m_mouseRepeatType, state, button));
            break;
        default:
            break;
        }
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
    m_joystickType = typeOnTopic("Joystick", topic);
    m_joystickDownType = typeOnTopic("JoystickDown", topic);
    m_joystickRepeatType = typeOnTopic("JoystickRepeat", topic);
    m_joystickUpType = typeOnTopic("JoystickUp", topic);
}

void MessageJoystickInputBinding::update(double, double deltaTime)
{
    auto* pad = dynamic_cast<Joystick*>(m_device.get());
    if (!pad || !m_joystickType)
        return;
    JoystickState& state = pad->joystickState();
    MessageTopic* topic = MessageTopic::findOrCreate(m_topicPath);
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
