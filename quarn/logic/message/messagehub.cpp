/*
 * Links local messages with the hub's connections. receive turns a generic message into XML text
 * and sends it as one packet to each connection; handlePacket takes the way back, from packet to
 * checked text to message, and deliverArrived hands the result to the topics. The two directions
 * share m_received, which holds a message while its delivery runs, so that receive does not send
 * it out again.
 */
#include "quarn/logic/message/messagehub.h"

#include <cstring>
#include <sstream>
#include <string>

#include "quarn/core/logger.h"
#include "quarn/logic/message/genericmessageserializer.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlloadtoken.h"
#include "quarn/serialize/xmlsavetoken.h"

namespace quarn::logic::message {

using quarn::io::net::Packet;
using quarn::reflect::Value;

MessageHub::~MessageHub()
{
    m_received.clear();
}

void MessageHub::receive(Message* message)
{
    if (!message || m_received.count(MessageRefPtr(message)))
        return;
    auto* generic = dynamic_cast<GenericMessage*>(message);
    if (!generic) {
        QUARN_LOG(LOG_WARNING) << "Message hub: only generic messages can be sent." << std::endl;
        return;
    }
    std::string text;
    // Writing finishes before a packet exists, so a message that fails here reaches no connection,
    // not even in part.
    try {
        std::ostringstream out;
        quarn::serialize::XMLSaveToken token;
        quarn::serialize::Serializer::saveToStream(out, Value(generic), token);
        text = out.str();
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_WARNING) << "Message hub: message not sent: " << e.what() << std::endl;
        return;
    }
    // The text and its terminating zero byte; a packet must stay below the
    // limit of one read, as one that fills the buffer is refused there.
    const std::size_t size = text.size() + 1;
    // A size equal to the limit is refused too: the longest text that goes out has MAX_PACKET - 2
    // bytes, plus its zero byte.
    if (size >= static_cast<std::size_t>(quarn::io::net::Peer::MAX_PACKET)) {
        QUARN_LOG(LOG_WARNING) << "Message hub: message of " << size << " bytes does not fit a packet, not sent."
                               << std::endl;
        return;
    }
    // The size counts the zero byte that c_str supplies, which handlePacket looks for as the end
    // mark.
    const Packet packet(text.c_str(), static_cast<int>(size));
    for (const auto& [address, connection] : getConnections())
        connection->sendPacket(packet);
}

void MessageHub::handlePacket(const quarn::io::net::IPAddress& sender, const Packet& packet)
{
    // The block spans the delivery as well, so a standard exception that leaves deliverArrived is
    // also logged as a dropped packet.
    try {
        const char* data = reinterpret_cast<const char*>(packet.getData());
        const int size = packet.getSize();
        // The size is tested before the cast, as a negative one would turn into a huge length.
        // Bytes after the first zero are ignored.
        const void* end = size > 0 && data ? std::memchr(data, 0, static_cast<std::size_t>(size)) : nullptr;
        if (!end) {
            QUARN_LOG(LOG_WARNING) << "Message hub: packet from " << sender << " has no end mark, dropped."
                                   << std::endl;
            return;
        }
        const std::string text(data, static_cast<const char*>(end));
        // Checked before loading, so a packet can make nothing but the message.
        GenericMessageSerializer::checkText(text);
        std::istringstream in(text);
        quarn::serialize::XMLLoadToken token;
        Value value = token.load(in);
        GenericMessageRefPtr message(value.isNullPointer() ? nullptr : value.getPointer<GenericMessage>());
        if (!message || !message->getMessageType()) {
            QUARN_LOG(LOG_WARNING) << "Message hub: packet from " << sender << " holds no typed message, dropped."
                                   << std::endl;
            return;
        }
        deliverArrived(message);
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_WARNING) << "Message hub: packet from " << sender << " dropped: " << e.what() << std::endl;
    }
}

void MessageHub::deliverArrived(const GenericMessageRefPtr& message)
{
    // Declared before the guard, so it is destroyed after it: the guard's reference stays valid,
    // and the message stays alive until its entry is erased.
    const MessageRefPtr entry(message.get());
    m_received.insert(entry);
    // The entry must be dropped however the delivery ends.
    struct Forget
    {
        std::set<MessageRefPtr>& set;
        const MessageRefPtr& entry;
        ~Forget() { set.erase(entry); }
    } forget{m_received, entry};
    MessageTopic::root();
    deliverToTopics(message->getMessageType()->topics(), message.get());
}

} // namespace quarn::logic::message
