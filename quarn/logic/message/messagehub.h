#pragma once

#include <set>

#include "quarn/io/net/peer.h"
#include "quarn/logic/message/genericmessage.h"
#include "quarn/logic/message/messagetopicsubscriber.h"

namespace quarn::logic::message {

// Joins the message systems of several programs over UDP: every generic
// message delivered on a topic the hub listens to goes out as XML plus a
// zero byte to each connection, and every packet that arrives is delivered
// here on its type's topics. Messages that came from the network are never
// sent back to it.
class MessageHub : public quarn::io::net::Peer, public MessageTopicSubscriber
{
public:
    MessageHub() = default;
    ~MessageHub() override;

    // Sends the message to every connection. A message that is no generic
    // one, has a value other than bool, number, text or vector, or does not
    // fit one packet is not sent; that is logged.
    void receive(Message* message) override;

    // The packet hook; public so tools and tests can feed datagrams in.
    // A packet that is not one plain generic message of a known type is
    // logged and dropped; nothing else is made from it.
    void handlePacket(const quarn::io::net::IPAddress& sender, const quarn::io::net::Packet& packet) override;

    // Messages being delivered after their arrival; an entry is dropped
    // once its local delivery is over.
    const std::set<MessageRefPtr>& received() const { return m_received; }

private:
    void deliverArrived(const GenericMessageRefPtr& message);

    std::set<MessageRefPtr> m_received;
};

using MessageHubRefPtr = quarn::core::RefPtr<MessageHub>;

} // namespace quarn::logic::message
