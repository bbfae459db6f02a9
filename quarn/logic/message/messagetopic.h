#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::logic::message {

class Message;
class MessageTopicSubscriber;
class MessageTopic;

using MessageTopicRefPtr = quarn::core::RefPtr<MessageTopic>;

// A node of the tree of topics that messages travel along, addressed by a
// path such as "/quarn/input/keyboard". A parent keeps its children alive;
// subscribers are not held (each holds the topic instead).
class MessageTopic : public quarn::core::RefCounted
{
public:
    // The full path; the name is the part after its last "/".
    explicit MessageTopic(const std::string& path);
    MessageTopic(const MessageTopic&) = delete;
    MessageTopic& operator=(const MessageTopic&) = delete;
    ~MessageTopic() override;

    // The root "/", made on first use and kept until the program ends.
    static const MessageTopicRefPtr& root();
    // Walks from the root by the names of the path (empty names skipped),
    // making the topics that are missing. A path without names is the root.
    static MessageTopic* findOrCreate(std::string_view path);
    // As findOrCreate, but null where a topic is missing.
    static MessageTopic* find(std::string_view path);

    void addChild(MessageTopic* child);
    // A subscriber is listed once.
    void addSubscriber(MessageTopicSubscriber* subscriber);
    // Removes the first occurrence.
    void removeSubscriber(MessageTopicSubscriber* subscriber);
    bool hasSubscriber(const MessageTopicSubscriber* subscriber) const;
    std::size_t numberOfSubscribers() const;

    // Calls receive on every enabled subscriber listed when the call began
    // and still listed when its turn comes.
    void deliverToSubscribers(Message* message);

    MessageTopic* getParent() const { return m_parent; }
    const std::vector<MessageTopicRefPtr>& getChildren() const { return m_children; }
    const std::string& path() const { return m_path; }
    const std::string& name() const { return m_name; }

private:
    MessageTopic* findChild(std::string_view name) const;
    MessageTopic* walk(std::string_view path, bool create);
    void compactSubscribers();

    MessageTopic* m_parent = nullptr;
    std::vector<MessageTopicRefPtr> m_children;
    // While a delivery walks the list, removed entries become null and new
    // ones go to the end; the list is compacted when the last walk ends.
    std::vector<MessageTopicSubscriber*> m_subscribers;
    int m_deliveries = 0;
    bool m_hasHoles = false;
    std::string m_path;
    std::string m_name;
};

// Only a name for scripts: the tree is reached through MessageTopic::root.
class MessageTopicRegistry
{
};

// Delivers the message to each topic of the list and to all their ancestors,
// every topic at most once, in list order and from each topic upwards.
void deliverToTopics(const std::vector<MessageTopicRefPtr>& topics, Message* message);

} // namespace quarn::logic::message
