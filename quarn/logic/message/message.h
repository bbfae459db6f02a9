#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::logic::message {

class MessageType;

// Something worth telling others: names its type and the frame time it was
// made at. The type is not held (types live until the program ends).
class Message : public quarn::core::RefCounted
{
public:
    // The time stamp is the global pacemaker's frame time.
    explicit Message(MessageType* type);
    Message(const Message& other) = default;
    Message& operator=(const Message&) = delete;

    MessageType* getMessageType() const { return m_type; }
    virtual void setMessageType(MessageType* type) { m_type = type; }
    double getTimeStamp() const { return m_timeStamp; }

    // Hands the message to every subscriber of its type's topics and their
    // ancestors. A message without a type reaches nobody.
    void deliver();

    virtual Message* clone() const;

protected:
    Message(MessageType* type, double timeStamp) : m_type(type), m_timeStamp(timeStamp) {}

private:
    MessageType* m_type;
    double m_timeStamp;
};

using MessageRefPtr = quarn::core::RefPtr<Message>;

} // namespace quarn::logic::message
