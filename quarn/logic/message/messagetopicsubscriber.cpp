#include "quarn/logic/message/messagetopicsubscriber.h"

namespace quarn::logic::message {

MessageTopicSubscriber::MessageTopicSubscriber() : m_queue(new DefaultMessageQueue) {}

MessageTopicSubscriber::~MessageTopicSubscriber()
{
    unsubscribeAll();
}

void MessageTopicSubscriber::registerTopic(const std::string& path)
{
    subscribe(MessageTopic::findOrCreate(path));
}

void MessageTopicSubscriber::subscribe(MessageTopic* topic)
{
    if (!topic)
        return;
    m_topics.emplace_back(topic);
    topic->addSubscriber(this);
}

void MessageTopicSubscriber::unsubscribeAll()
{
    // The list goes first: a topic we release may be the last hold on it.
    std::vector<MessageTopicRefPtr> topics;
    topics.swap(m_topics);
    for (const MessageTopicRefPtr& topic : topics)
        topic->removeSubscriber(this);
}

void MessageTopicSubscriber::receive(Message* message)
{
    m_queue->push(message);
}

} // namespace quarn::logic::message
