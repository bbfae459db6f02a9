#include "quarn/logic/message/messagetopic.h"

#include <algorithm>
#include <array>

#include "quarn/logic/message/message.h"
#include "quarn/logic/message/messagetopicsubscriber.h"

namespace quarn::logic::message {

namespace {

// The next name of a path from position on, skipping empty names; empty at the end.
std::string_view nextName(std::string_view path, std::size_t& position)
{
    while (position < path.size() && path[position] == '/')
        ++position;
    const std::size_t start = position;
    while (position < path.size() && path[position] != '/')
        ++position;
    return path.substr(start, position - start);
}

// The topics a delivery has served. Deliveries are short walks up a shallow
// tree, so a few inline slots hold them without allocating; a longer walk
// spills into a vector.
class VisitedTopics
{
public:
    bool contains(const MessageTopic* topic) const
    {
        const std::size_t inline_count = std::min(m_count, m_inline.size());
        for (std::size_t i = 0; i < inline_count; ++i)
            if (m_inline[i] == topic)
                return true;
        return std::find(m_spill.begin(), m_spill.end(), topic) != m_spill.end();
    }
    void add(const MessageTopic* topic)
    {
        if (m_count < m_inline.size())
            m_inline[m_count] = topic;
        else
            m_spill.push_back(topic);
        ++m_count;
    }

private:
    std::array<const MessageTopic*, 32> m_inline;
    std::size_t m_count = 0;
    std::vector<const MessageTopic*> m_spill;
};

} // namespace

MessageTopic::MessageTopic(const std::string& path) : m_path(path)
{
    const std::size_t slash = path.rfind('/');
    m_name = slash == std::string::npos ? path : path.substr(slash + 1);
}

MessageTopic::~MessageTopic()
{
    for (const MessageTopicRefPtr& child : m_children)
        child->m_parent = nullptr;
}

const MessageTopicRefPtr& MessageTopic::root()
{
    static const MessageTopicRefPtr topic(new MessageTopic("/"));
    return topic;
}

MessageTopic* MessageTopic::findOrCreate(std::string_view path)
{
    return root()->walk(path, true);
}

MessageTopic* MessageTopic::find(std::string_view path)
{
    return root()->walk(path, false);
}

MessageTopic* MessageTopic::walk(std::string_view path, bool create)
{
    MessageTopic* current = this;
    std::size_t position = 0;
    for (std::string_view name = nextName(path, position); !name.empty(); name = nextName(path, position)) {
        MessageTopic* child = current->findChild(name);
        if (!child) {
            if (!create)
                return nullptr;
            const std::string prefix = current->m_path == "/" ? std::string() : current->m_path;
            child = new MessageTopic(prefix + "/" + std::string(name));
            current->addChild(child);
        }
        current = child;
    }
    return current;
}

MessageTopic* MessageTopic::findChild(std::string_view name) const
{
    for (const MessageTopicRefPtr& child : m_children)
        if (child->m_name == name)
            return child.get();
    return nullptr;
}

void MessageTopic::addChild(MessageTopic* child)
{
    if (!child)
        return;
    m_children.emplace_back(child);
    child->m_parent = this;
}

void MessageTopic::addSubscriber(MessageTopicSubscriber* subscriber)
{
    if (!subscriber || hasSubscriber(subscriber))
        return;
    m_subscribers.push_back(subscriber);
}

void MessageTopic::removeSubscriber(MessageTopicSubscriber* subscriber)
{
    auto found = std::find(m_subscribers.begin(), m_subscribers.end(), subscriber);
    if (found == m_subscribers.end() || !subscriber)
        return;
    if (m_deliveries > 0) {
        *found = nullptr;
        m_hasHoles = true;
    } else {
        m_subscribers.erase(found);
    }
}

bool MessageTopic::hasSubscriber(const MessageTopicSubscriber* subscriber) const
{
    return subscriber && std::find(m_subscribers.begin(), m_subscribers.end(), subscriber) != m_subscribers.end();
}

std::size_t MessageTopic::numberOfSubscribers() const
{
    return m_subscribers.size() - static_cast<std::size_t>(std::count(m_subscribers.begin(), m_subscribers.end(), nullptr));
}

void MessageTopic::compactSubscribers()
{
    std::erase(m_subscribers, nullptr);
    m_hasHoles = false;
}

void MessageTopic::deliverToSubscribers(Message* message)
{
    if (m_subscribers.empty())
        return;
    // Subscribers added meanwhile wait for the next message; removed ones
    // leave a hole that is skipped, so a subscriber that unsubscribes or is
    // destroyed inside receive is never called afterwards.
    const std::size_t count = m_subscribers.size();
    struct Walk
    {
        MessageTopic& topic;
        explicit Walk(MessageTopic& t) : topic(t) { ++topic.m_deliveries; }
        ~Walk()
        {
            if (--topic.m_deliveries == 0 && topic.m_hasHoles)
                topic.compactSubscribers();
        }
    } walk(*this);
    for (std::size_t i = 0; i < count; ++i) {
        MessageTopicSubscriber* subscriber = m_subscribers[i];
        if (subscriber && subscriber->isEnabled())
            subscriber->receive(message);
    }
}

void deliverToTopics(const std::vector<MessageTopicRefPtr>& topics, Message* message)
{
    if (!message)
        return;
    // A message nobody holds yet stays with its caller; one that is held is
    // kept alive until the delivery is over, whatever the receivers drop.
    const bool held = message->getReferenceCount() > 0;
    message->addReference();
    struct Keep
    {
        Message* message;
        bool held;
        ~Keep()
        {
            if (held)
                message->release();
            else
                message->removeReference();
        }
    } keep{message, held};

    VisitedTopics visited;
    // By index, holding the listed topic: a receiver may change the list it
    // was given. Its ancestors need no hold, since every parent is kept by
    // its own parent up to the root and children are never removed.
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const MessageTopicRefPtr listed = topics[i];
        for (MessageTopic* topic = listed.get(); topic; topic = topic->getParent()) {
            // The first walk up a tree meets no topic twice.
            if (i > 0 && visited.contains(topic))
                break;
            topic->deliverToSubscribers(message);
            visited.add(topic);
        }
    }
}

} // namespace quarn::logic::message
