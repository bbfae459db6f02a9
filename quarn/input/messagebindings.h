#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>
#include <string>

#include "quarn/input/inputbinding.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/keytable.h"

namespace quarn::logic::message {
class Message;
class MessageTopic;
class MessageType;
}

namespace quarn::input {

// Sends KeyDown, KeyRepeat and KeyUp on "/quarn/input/keyboard" for every
// named key, every frame it is down, held or released.
class MessageKeyboardInputBinding : public ActionInputBinding
{
public:
    static constexpr const char* TOPIC = "/quarn/input/keyboard";

    MessageKeyboardInputBinding();
    void update(double time, double deltaTime) override;
    // Also defines a message type of the action's name on "/quarn/action".
    void registerAction(const std::string& event, const std::string& action) override;

private:
    quarn::logic::message::MessageType* m_keyRepeatType;
    quarn::logic::message::MessageType* m_keyDownType;
    quarn::logic::message::MessageType* m_keyUpType;
    // One entry per key code, walked every frame.
    std::vector<KeyState> m_keyStates;
    // A bit per key code whose state is not KEY_NONE, 64 codes a word.
    std::array<std::uint64_t, (KEY_CODE_COUNT + 63) / 64> m_activeKeys{};
};

// Sends MouseMove, MouseDown, MouseUp and MouseRepeat on
// "/quarn/input/mouse/" and the mouse's identifier.
class MessageMouseInputBinding : public ActionInputBinding
{
public:
    void setDevice(InputDevice* device) override;
    void update(double time, double deltaTime) override;
    const std::string& topicPath() const { return m_topicPath; }

private:
    quarn::logic::message::MessageType* m_mouseDownType = nullptr;
    quarn::logic::message::MessageType* m_mouseUpType = nullptr;
    quarn::logic::message::MessageType* m_mouseRepeatType = nullptr;
    quarn::logic::message::MessageType* m_mouseMoveType = nullptr;
    std::string m_topicPath;
    // Topics live as long as the program, so the path is walked once.
    quarn::logic::message::MessageTopic* m_topic = nullptr;
};

// Sends Joystick, JoystickDown, JoystickRepeat and JoystickUp on
// "/quarn/input/joystick/" and the suffix it is made with.
class MessageJoystickInputBinding : public ActionInputBinding
{
public:
    explicit MessageJoystickInputBinding(const std::string& id);
    void setDevice(InputDevice* device) override;
    void update(double time, double deltaTime) override;
    const std::string& topicPath() const { return m_topicPath; }

private:
    std::string m_topicPath;
    quarn::logic::message::MessageType* m_joystickType = nullptr;
    quarn::logic::message::MessageType* m_joystickDownType = nullptr;
    quarn::logic::message::MessageType* m_joystickRepeatType = nullptr;
    quarn::logic::message::MessageType* m_joystickUpType = nullptr;
    // Topics live as long as the program, so the path is walked once.
    quarn::logic::message::MessageTopic* m_topic = nullptr;
};

// Delivers a message to one topic and each of its ancestors.
void deliverAlong(quarn::logic::message::MessageTopic* topic, quarn::logic::message::Message* message);

} // namespace quarn::input
