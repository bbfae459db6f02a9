#pragma once

#include <string>
#include <vector>

#include "quarn/logic/message/messagetype.h"

namespace quarn::logic::message {

// The process-wide list of message types, one per lower-cased name, so that
// every sender and receiver agrees on one type object per name.
class MessageTypeRegistry
{
public:
    static MessageTypeRegistry& instance();

    MessageTypeRegistry(const MessageTypeRegistry&) = delete;
    MessageTypeRegistry& operator=(const MessageTypeRegistry&) = delete;

    // The type of that name, made when missing.
    MessageType* getMessageType(const std::string& name);
    // As defineMessageType without topics and parameter names.
    MessageType* registerMessageType(const std::string& name);
    // Makes or extends the type: appends the topics and parameter names it
    // lacks. Both lists end at the first empty text (or null). A final type
    // stays as it is.
    MessageType* defineMessageType(const std::string& name, const char* const* topicPaths,
                                   const char* const* parameterNames);
    // Exactly that (already lowered) name, or null.
    MessageType* findMessageType(const std::string& lowerName) const;

    const std::vector<MessageTypeRefPtr>& types() const { return m_types; }

private:
    MessageTypeRegistry() = default;
    ~MessageTypeRegistry() = default;

    MessageType* create(const std::string& lowerName);

    int m_nextId = 0;
    std::vector<MessageTypeRefPtr> m_types;
};

} // namespace quarn::logic::message
