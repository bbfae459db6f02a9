/*
 * Stamps a message with the frame time at its making and delivers it through its type's topics; a
 * copy keeps the stamp.
 */
#include "quarn/logic/message/message.h"

#include "quarn/core/logger.h"
#include "quarn/core/pacemaker.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetype.h"

namespace quarn::logic::message {

Message::Message(MessageType* type) : m_type(type), m_timeStamp(Pacemaker::instance().getFrameTime()) {}

void Message::deliver()
{
    if (!m_type) {
        QUARN_LOG(LOG_WARNING) << "A message without a type cannot be delivered" << std::endl;
        return;
    }
    MessageTopic::root();
    deliverToTopics(m_type->topics(), this);
}

// A subclass with data of its own must override this, or the copy is a bare Message.
Message* Message::clone() const
{
    return new Message(*this);
}

} // namespace quarn::logic::message
