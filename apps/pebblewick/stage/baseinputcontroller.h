#pragma once

#include <memory>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"

namespace quarn::logic::message {
class Message;
class MessageTopicSubscriber;
} // namespace quarn::logic::message

namespace quarn::pebblewick {

// Collects the input messages posted between frames and hands them, once a
// frame from the stage's logic updateables, to the subclass's handler.
class BaseInputController : public quarn::core::RefCounted, public quarn::core::Updateable
{
public:
    explicit BaseInputController(int identifier);
    ~BaseInputController() override;

    // Subscribes again when disabled.
    virtual void enable();
    // Unsubscribes and forgets the queued messages when enabled.
    virtual void disable();
    virtual void handleMessage(quarn::logic::message::Message* message) = 0;

    // Each queued message in order; a handler that disables the controller
    // drops the rest.
    void update(double time, double step) override;

    bool isEnabled() const { return m_enabled; }
    int getIdentifier() const { return m_identifier; }
    float getMouseSensitivity() const { return m_mouseSensitivity; }
    void setMouseSensitivity(float value);
    float getJoystickSensitivity() const { return m_joystickSensitivity; }
    void setJoystickSensitivity(float value);
    bool isInvertMouse() const { return m_invertMouse; }
    void setInvertMouse(bool invert) { m_invertMouse = invert; }
    quarn::logic::message::MessageTopicSubscriber& getSubscriber() { return *m_subscriber; }

private:
    void subscribe();

    std::unique_ptr<quarn::logic::message::MessageTopicSubscriber> m_subscriber;
    float m_mouseSensitivity = 0.005f;
    float m_joystickSensitivity = 0.05f;
    bool m_invertMouse = false;
    bool m_enabled = true;
    int m_identifier;
};

using BaseInputControllerRefPtr = quarn::core::RefPtr<BaseInputController>;

} // namespace quarn::pebblewick
