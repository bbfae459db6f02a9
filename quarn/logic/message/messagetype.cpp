/*
 * Keeps the topic and parameter lists of a message type free of duplicates by searching before
 * each append. Paths are resolved to the shared topics of the tree, so topics are compared by
 * pointer and parameter names by exact text. Dropping a topic here changes this list only; the
 * topic stays in the tree.
 */
#include "quarn/logic/message/messagetype.h"

#include <algorithm>

#include "quarn/logic/message/messagetopic.h"

namespace quarn::logic::message {

MessageType::MessageType(int id, const std::string& name) : m_id(id), m_name(name) {}

bool MessageType::hasParameter(const std::string& name) const
{
    return std::find(m_parameterNames.begin(), m_parameterNames.end(), name) != m_parameterNames.end();
}

void MessageType::addTopicByName(const std::string& path)
{
    addTopic(MessageTopic::findOrCreate(path));
}

void MessageType::addTopic(MessageTopic* topic)
{
    if (!topic || std::find(m_topics.begin(), m_topics.end(), topic) != m_topics.end())
        return;
    m_topics.emplace_back(topic);
}

void MessageType::removeTopicByName(const std::string& path)
{
    // Looks the path up without making topics, so removing an unknown path leaves the tree as it
    // was. Since empty names are skipped, "/a//b" removes what "/a/b" added.
    MessageTopic* topic = MessageTopic::find(path);
    if (!topic)
        return;
    auto found = std::find(m_topics.begin(), m_topics.end(), topic);
    if (found != m_topics.end())
        m_topics.erase(found);
}

void MessageType::clearTopics()
{
    m_topics.clear();
}

std::vector<std::string> MessageType::topicNames() const
{
    std::vector<std::string> names;
    names.reserve(m_topics.size());
    for (const MessageTopicRefPtr& topic : m_topics)
        names.push_back(topic->path());
    return names;
}

void MessageType::addParameterName(const std::string& name)
{
    if (!hasParameter(name))
        m_parameterNames.push_back(name);
}

void MessageType::removeParameterName(const std::string& name)
{
    auto found = std::find(m_parameterNames.begin(), m_parameterNames.end(), name);
    if (found != m_parameterNames.end())
        m_parameterNames.erase(found);
}

} // namespace quarn::logic::message
