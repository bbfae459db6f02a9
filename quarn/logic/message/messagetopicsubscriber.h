#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quarn/logic/message/messagequeue.h"
#include "quarn/logic/message/messagetopic.h"

namespace quarn::logic::message {

// Listens to topics. By default every delivered message is queued for the
// owner to read later; subclasses override receive to act at once.
class MessageTopicSubscriber
{
public:
    MessageTopicSubscriber();
    MessageTopicSubscriber(const MessageTopicSubscriber&) = delete;
    MessageTopicSubscriber& operator=(const MessageTopicSubscriber&) = delete;
    // Unsubscribes from everything first.
    virtual ~MessageTopicSubscriber();

    void registerTopic(const std::string& path);
    void subscribe(MessageTopic* topic);
    void unsubscribeAll();

    virtual void receive(Message* message);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    MessageQueue& queue() { return *m_queue; }
    const std::vector<MessageTopicRefPtr>& topics() const { return m_topics; }

private:
    std::unique_ptr<MessageQueue> m_queue;
    // The same topic may be registered twice.
    std::vector<MessageTopicRefPtr> m_topics;
    bool m_enabled = true;
};

} // namespace quarn::logic::message
