/*
 * Checks the hub that carries messages between programs. Messages delivered locally on a topic the
 * hub is registered for go out as XML closed by a zero byte; packets that arrive are read back and
 * delivered on their local topics. The tests watch one side through a raw peer that stores
 * payloads and the other through listeners that store messages. Everything runs in one process
 * over loopback and moves when update() is called, so the order of updates decides what has
 * arrived.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "quarn/io/net/socketexception.h"
#include "quarn/io/net/packet.h"
#include "quarn/io/net/peer.h"
#include "quarn/io/net/socket.h"
#include "quarn/logic/message/genericmessage.h"
#include "quarn/logic/message/messagehub.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "quarn/math/vector.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"
#include "tests/support/logcapture.h"

namespace quarn::logic::message {
namespace {

using quarn::io::net::IPAddress;
using quarn::io::net::Packet;
using quarn::io::net::Peer;
using quarn::reflect::Value;

// Keeps every message delivered on its topic; can be told to throw.
class Listener : public MessageTopicSubscriber
{
public:
    explicit Listener(const std::string& topic) { registerTopic(topic); }

    void receive(Message* message) override
    {
        // Stored before the throw, so a test can tell a handler that failed from one that was
        // never called.
        messages.emplace_back(message);
        if (failing)
            throw std::runtime_error("listener failed");
    }

    std::vector<MessageRefPtr> messages;
    bool failing = false;
};

// A plain peer that keeps the payloads reaching it.
class RawPeer : public Peer
{
public:
    std::vector<std::string> payloads;

protected:
    void handlePacket(const IPAddress&, const Packet& packet) override
    {
        // Copied by size and not as a C string, so the zero byte at the end stays visible to the
        // tests.
        payloads.emplace_back(reinterpret_cast<const char*>(packet.getData()),
                              static_cast<std::size_t>(packet.getSize()));
    }
};

// Port 0 lets the system choose an unused port. The number is not reserved once the probe is gone,
// so a caller has to be ready for a refusal.
unsigned freePort()
{
    quarn::io::net::Socket probe;
    probe.open(0);
    return probe.getPort();
}

// Listens on a port free right now. Another test process may take a probed
// port before the listen, so a refused port is replaced by a fresh one.
unsigned listenOnFreePort(quarn::io::net::Peer& peer)
{
    for (int attempt = 0;; ++attempt) {
        const unsigned port = freePort();
        try {
            peer.listen(port);
            return port;
        } catch (const quarn::io::net::SocketException&) {
            // Attempts count from 0 to 20, so the failure of the 21st try reaches the caller.
            if (attempt == 20)
                throw;
        }
    }
}

MessageType* newsType()
{
    MessageType* type = MessageTypeRegistry::instance().getMessageType("HubTest.News");
    // Runs on every call. Adding the topic again does no harm, as a delivery serves a topic once.
    type->addTopicByName("/hubtest/news");
    return type;
}

GenericMessageRefPtr news(const std::string& text)
{
    GenericMessageRefPtr message(new GenericMessage(newsType()));
    message->setParameter("text", Value(text));
    return message;
}

// Gives the text the hub is expected to send, without the closing zero byte; tests that build
// packets add that byte themselves.
std::string xmlOf(GenericMessage* message)
{
    std::ostringstream out;
    quarn::serialize::XMLSaveToken token;
    quarn::serialize::Serializer::saveToStream(out, Value(message), token);
    return out.str();
}

Packet packetOf(const std::string& bytes)
{
    return Packet(bytes.data(), static_cast<int>(bytes.size()));
}

// A hub listening on loopback with a raw peer connected to it.
struct Wire
{
    MessageHubRefPtr hub{new MessageHub};
    RawPeer raw;

    Wire()
    {
        const unsigned port = listenOnFreePort(*hub);
        // A raw peer that has not sent anything is unknown to the hub, so connecting alone does
        // not make it receive messages.
        raw.connectTo(IPAddress::loopback(port));
        // The hub serves its client from the client's first packet on; this
        // one has no end mark and is dropped.
        raw.getConnections().begin()->second->sendPacket(packetOf("hello"));
        // Reads the greeting; after this the hub knows where to send.
        hub->update(0.0, 0.1);
    }

    // Does a single update and takes the stored payloads away, so each call returns what arrived
    // since the last one. An empty result means that nothing was sent.
    std::vector<std::string> pump()
    {
        raw.update(0.0, 0.1);
        std::vector<std::string> got;
        got.swap(raw.payloads);
        return got;
    }
};

TEST(MessageHub, SendsEachDeliveredMessageOnceAsXmlAndAZeroByte)
{
    Wire wire;
    // News is delivered on "/hubtest/news", so the hub hears it here as the message climbs to the
    // parent topic.
    wire.hub->registerTopic("/hubtest");
    GenericMessageRefPtr message = news("a <b> & c");
    message->setParameter("on", Value(true));
    message->setParameter("count", Value(-7));
    message->setParameter("weight", Value(0.25f));
    message->setParameter("where", Value(quarn::math::Vector(1.0f, 2.5f, -3.0f)));
    message->deliver();

    const std::vector<std::string> got = wire.pump();
    ASSERT_EQ(1u, got.size());
    const std::string xml = xmlOf(message.get());
    EXPECT_EQ(xml.size() + 1, got[0].size());
    // The comparison covers every byte, so the markup characters in the text and the values of
    // different types must be written just as the serializer writes them.
    EXPECT_EQ(xml + '\0', got[0]);

    // With no topic registered, nothing goes out.
    wire.hub->unsubscribeAll();
    news("unheard")->deliver();
    EXPECT_TRUE(wire.pump().empty());
}

TEST(MessageHub, APacketIsDeliveredOnItsTopicsOnceAndNotSentBack)
{
    Wire wire;
    // Registered on purpose: the hub hears the message it has just read from the network and has
    // to recognise it, or the packet would go straight back out.
    wire.hub->registerTopic("/hubtest");
    Listener listener("/hubtest/news");
    GenericMessageRefPtr sent = news("hi");
    sent->setParameter("where", Value(quarn::math::Vector(0.5f, 0.0f, 4.0f)));
    // A double such as 0.1 survives the trip only if enough digits are written, and 3u has to come
    // back equal as well.
    sent->setParameter("ratio", Value(0.1));
    sent->setParameter("count", Value(3u));
    // Bytes after the first zero byte do not count.
    wire.hub->handlePacket(IPAddress(), packetOf(xmlOf(sent.get()) + '\0' + "<junk/>"));

    ASSERT_EQ(1u, listener.messages.size());
    auto* got = dynamic_cast<GenericMessage*>(listener.messages[0].get());
    ASSERT_NE(nullptr, got);
    EXPECT_EQ(newsType(), got->getMessageType());
    ASSERT_EQ(sent->parameters().size(), got->parameters().size());
    for (const auto& [name, value] : sent->parameters())
        EXPECT_TRUE(value.equals(got->parameters().at(name))) << name;
    EXPECT_TRUE(wire.pump().empty()) << "a message from the network went back to it";
    EXPECT_TRUE(wire.hub->received().empty()) << "entries go once delivered";
}

TEST(MessageHub, JunkPacketsAreDroppedWithoutMakingAnything)
{
    Wire wire;
    Listener listener("/hubtest/news");
    // Every case but the empty one and the one that is not XML starts from this valid message and
    // changes one thing, so a case is dropped for the reason it names.
    const std::string good = xmlOf(news("x").get());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        // If the format changes and the pattern is no longer found, the test fails here instead of
        // going on with an unchanged message.
        EXPECT_NE(std::string::npos, at) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Counted after the valid message was made, as that may have registered its own type; from
    // here on the number must not grow.
    const std::size_t typesBefore = MessageTypeRegistry::instance().types().size();
    const struct
    {
        const char* what;
        std::string payload;
    } cases[] = {
        {"no end mark", good},
        {"empty", std::string(1, '\0')},
        {"not XML", std::string("<<<\0", 4)},
        {"unknown type", replaced("hubtest.news", "hubtest.nobody") + '\0'},
        {"other root class", replaced("roottype=\"quarn::logic::message::GenericMessage\"",
                                      "roottype=\"quarn::logic::ValueMap\"") + '\0'},
        {"parameter of another type", replaced("type=\"std::string\"", "type=\"quarn::logic::ValueMap*\"") + '\0'},
        {"second value", replaced("</quarn>", "<value id=\"2\" type=\"quarn::logic::ValueMap\"/></quarn>") + '\0'},
        {"property element", replaced("<parameter", "<property name=\"timeStamp\" type=\"double\">1</property>"
                                                    "<parameter") + '\0'},
        {"unreadable number", replaced("type=\"std::string\">x<", "type=\"int\">x<") + '\0'},
        {"no type", replaced("<messagetype name=\"hubtest.news\"/>", "") + '\0'},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the line logged for one from satisfying the next.
        quarn::test::LogCapture log;
        wire.hub->handlePacket(IPAddress(), packetOf(c.payload));
        EXPECT_TRUE(log.contains("dropped")) << c.what;
    }
    EXPECT_TRUE(listener.messages.empty());
    EXPECT_EQ(typesBefore, MessageTypeRegistry::instance().types().size()) << "a packet made a message type";
    EXPECT_TRUE(wire.hub->received().empty());
}

TEST(MessageHub, AFailingHandlerIsLoggedAndTheEntryGoes)
{
    // No connection is needed, as handlePacket is called directly with the bytes of a packet.
    MessageHubRefPtr hub(new MessageHub);
    Listener listener("/hubtest/news");
    listener.failing = true;
    quarn::test::LogCapture log;
    hub->handlePacket(IPAddress(), packetOf(xmlOf(news("boom").get()) + '\0'));
    EXPECT_EQ(1u, listener.messages.size());
    // The listener's exception is caught and logged inside handlePacket, so it does not reach the
    // caller, and the received entry is cleared all the same.
    EXPECT_TRUE(log.contains("listener failed"));
    EXPECT_TRUE(hub->received().empty());
}

TEST(MessageHub, MessagesThatCannotTravelAreLoggedAndNotSent)
{
    Wire wire;
    wire.hub->registerTopic("/hubtest");
    // The text alone already has the size of the largest packet, so the markup around it takes the
    // message over the limit.
    GenericMessageRefPtr tooBig = news(std::string(Peer::MAX_PACKET, 'x'));
    GenericMessageRefPtr odd = news("odd");
    // A pointer to another message is a value that cannot be sent. The message is refused as a
    // whole, not sent without that parameter.
    odd->setParameter("queue", Value(static_cast<Message*>(news("inner").get())));
    GenericMessageRefPtr fits = news(std::string(Peer::MAX_PACKET / 2, 'y'));
    quarn::test::LogCapture log;
    tooBig->deliver();
    odd->deliver();
    // Both messages are reported as not sent, but the size is the reason for one of them.
    EXPECT_EQ(2u, log.count("not sent"));
    EXPECT_EQ(1u, log.count("does not fit"));
    EXPECT_TRUE(wire.pump().empty());
    fits->deliver();
    EXPECT_EQ(1u, wire.pump().size());
}

// A packet that fills a read is refused where it arrives, so the largest
// message that goes out is one byte short of the limit.
TEST(MessageHub, TheLargestMessageThatGoesOutArrives)
{
    Wire wire;
    wire.hub->registerTopic("/hubtest");
    // The packet's bytes besides the text (an empty text is written otherwise).
    const std::size_t frame = xmlOf(news("x").get()).size() + 1 - 1;
    // Frame counts the zero byte and leaves out the one "x". A text of this length makes the
    // packet exactly MAX_PACKET bytes: with a frame of 300 it is MAX_PACKET - 300 characters long.
    // That is refused, and one character less goes through.
    const std::size_t filling = Peer::MAX_PACKET - frame;
    quarn::test::LogCapture log;
    news(std::string(filling, 'x'))->deliver();
    EXPECT_EQ(1u, log.count("does not fit"));
    EXPECT_TRUE(wire.pump().empty());
    news(std::string(filling - 1, 'x'))->deliver();
    const std::vector<std::string> got = wire.pump();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(static_cast<std::size_t>(Peer::MAX_PACKET - 1), got[0].size());
}

// Three programs in one process: only the hub of the program that acts is
// enabled, as the others would not hear its local deliveries. The clients
// reach the centre on one port or on a port each.
TEST(MessageHub, HubsOnLoopbackRelayEachMessageOnce)
{
    for (const bool onePort : {true, false}) {
        SCOPED_TRACE(onePort ? "one port" : "a port each");
        MessageHubRefPtr server(new MessageHub), first(new MessageHub), second(new MessageHub);
        MessageHub* hubs[] = {server.get(), first.get(), second.get()};
        const unsigned port = listenOnFreePort(*server);
        first->connectTo(IPAddress::loopback(port));
        // In the second round the server listens on two ports at once, so relaying has to work
        // between clients that came in on different ones.
        second->connectTo(IPAddress::loopback(onePort ? port : listenOnFreePort(*server)));
        std::vector<std::string> journal;
        std::string acting;
        // A local class cannot use the variables of the function around it, so it gets pointers to
        // them. Each entry is the acting program and the text, such as "first:news".
        struct Journal : Listener
        {
            std::vector<std::string>* journal;
            std::string* acting;
            Journal(std::vector<std::string>& j, std::string& a) : Listener("/hubtest"), journal(&j), acting(&a) {}
            void receive(Message* message) override
            {
                auto* generic = static_cast<GenericMessage*>(message);
                journal->push_back(*acting + ":" + generic->parameters().at("text").getValue<std::string>());
            }
        } listener(journal, acting);
        // All hubs share one topic tree here. With a single hub enabled, a local delivery reaches
        // the listener and that hub alone, as it would in a program of its own.
        auto act = [&](int index, const std::string& name) {
            acting = name;
            for (int i = 0; i < 3; ++i)
                hubs[i]->setEnabled(i == index);
        };
        const char* names[] = {"server", "first", "second"};
        // The server comes first, so one round is enough for a message from a client to reach the
        // server, be relayed and arrive at the other client.
        auto updateEach = [&] {
            for (int i = 0; i < 3; ++i) {
                act(i, names[i]);
                hubs[i]->update(0.0, 0.1);
            }
        };
        for (MessageHub* hub : hubs)
            hub->registerTopic("/hubtest");

        // Each client sends once so that the server learns about both; before its first packet a
        // client would not be served. The entries from this start are then cleared.
        act(1, "first");
        news("hello1")->deliver();
        act(2, "second");
        news("hello2")->deliver();
        updateEach();
        journal.clear();

        act(1, "first");
        news("news")->deliver();
        updateEach();
        act(0, "server");
        // One more update of the server would show a message that the second client had wrongly
        // sent back.
        server->update(0.0, 0.1);
        // One entry for each program: the sender's own delivery, the server's on arrival and the
        // second client's after the relay. A fourth would mean that the message had also returned
        // to its sender.
        EXPECT_EQ((std::vector<std::string>{"first:news", "server:news", "second:news"}), journal);
    }
}

} // namespace
} // namespace quarn::logic::message
