/*
 * Keeps parameters tied to the message type.
 */
#include "quarn/logic/message/genericmessage.h"

namespace quarn::logic::message {

GenericMessage::GenericMessage() : Message(nullptr, 0.0) {}

GenericMessage::GenericMessage(MessageType* type) : Message(type) {}

void GenericMessage::setMessageType(MessageType* type)
{
    // Setting the same type again empties the parameters too, so set the type first and the
    // parameters after it.
    m_parameters.clear();
    Message::setMessageType(type);
}

Message* GenericMessage::clone() const
{
    return new GenericMessage(*this);
}

} // namespace quarn::logic::message
