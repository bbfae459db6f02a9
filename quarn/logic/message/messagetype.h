#pragma once

#include <string>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::logic::message {

class MessageTopic;
using MessageTopicRefPtr = quarn::core::RefPtr<MessageTopic>;

// A kind of message: its id, its lower-case name, the topics its messages
// are delivered to and the names of the parameters they carry. Types are
// made by the registry and live until the program ends.
class MessageType : public quarn::core::RefCounted
{
public:
    MessageType(int id, const std::string& name);

    int typeId() const { return m_id; }
    const std::string& typeName() const { return m_name; }
    bool isFinal() const { return m_final; }

    // Marks the type final: later definitions no longer extend it. Types are
    // never released, so serving also as the last-reference hook is harmless.
    void finalize() override { m_final = true; }

    bool hasParameter(const std::string& name) const;

    // Each topic is listed at most once, in the order added.
    void addTopicByName(const std::string& path);
    void addTopic(MessageTopic* topic);
    void removeTopicByName(const std::string& path);
    void clearTopics();
    const std::vector<MessageTopicRefPtr>& topics() const { return m_topics; }
    // The full paths of the topics, in list order.
    std::vector<std::string> topicNames() const;

    // Each name is listed at most once, in the order added.
    void addParameterName(const std::string& name);
    void removeParameterName(const std::string& name);
    void clearParameterNames() { m_parameterNames.clear(); }
    const std::vector<std::string>& parameterNames() const { return m_parameterNames; }

private:
    int m_id;
    bool m_final = false;
    std::string m_name;
    std::vector<MessageTopicRefPtr> m_topics;
    std::vector<std::string> m_parameterNames;
};

using MessageTypeRefPtr = quarn::core::RefPtr<MessageType>;

} // namespace quarn::logic::message
