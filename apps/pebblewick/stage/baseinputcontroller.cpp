/*
 * Collects input messages through a topic subscriber and hands them to the subclass's handler when
 * update runs. The constructor already subscribes, matching the initial enabled flag, so enable
 * and disable touch the subscription only when that flag changes.
 */
#include "apps/pebblewick/stage/baseinputcontroller.h"

#include "quarn/core/logger.h"
#include "quarn/logic/message/message.h"
#include "quarn/logic/message/messagetopicsubscriber.h"

namespace quarn::pebblewick {

BaseInputController::BaseInputController(int identifier)
    : m_subscriber(std::make_unique<quarn::logic::message::MessageTopicSubscriber>()), m_identifier(identifier)
{
    subscribe();
}

BaseInputController::~BaseInputController()
{
    m_subscriber->unsubscribeAll();
}

void BaseInputController::subscribe()
{
    m_subscriber->registerTopic("/quarn/input/joystick");
    m_subscriber->registerTopic("/quarn/input/keyboard");
    m_subscriber->registerTopic("/quarn/input/mouse");
}

void BaseInputController::enable()
{
    if (!m_enabled)
        subscribe();
    m_enabled = true;
}

void BaseInputController::disable()
{
    if (m_enabled) {
        // Unsubscribing comes before the clear, so no message can slip in after it and be handled
        // as old input once the controller is enabled again.
        m_subscriber->unsubscribeAll();
        m_subscriber->queue().clear();
    }
    m_enabled = false;
}

void BaseInputController::update(double, double)
{
    quarn::logic::message::MessageQueue& queue = m_subscriber->queue();
    while (quarn::logic::message::Message* front = queue.front()) {
        // Takes a reference before the pop, because the queue's own may be the last one and the
        // handler still needs the message.
        quarn::logic::message::MessageRefPtr message(front);
        queue.pop();
        handleMessage(message.get());
        if (!m_enabled) {
            queue.clear();
            return;
        }
    }
}

void BaseInputController::setMouseSensitivity(float value)
{
    // An unchanged value returns early, so setting the same sensitivity repeatedly does not fill
    // the log.
    if (value == m_mouseSensitivity)
        return;
    QUARN_LOG(LOG_INFO) << "Setting mouse sensitivity to " << value << std::endl;
    m_mouseSensitivity = value;
}

void BaseInputController::setJoystickSensitivity(float value)
{
    if (value == m_joystickSensitivity)
        return;
    QUARN_LOG(LOG_INFO) << "Setting joystick sensitivity to " << value << std::endl;
    m_joystickSensitivity = value;
}

} // namespace quarn::pebblewick
