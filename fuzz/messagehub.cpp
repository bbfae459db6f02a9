// Hands each input to a message hub as one arriving datagram. Whatever it
// holds, the hub may make nothing but one generic message of a known type
// with plain parameters, deliver it once, and keep no entry afterwards; it
// must never make a message type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/io/net/packet.h"
#include "quarn/logic/message/genericmessage.h"
#include "quarn/logic/message/genericmessageserializer.h"
#include "quarn/logic/message/messagehub.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "quarn/reflectors/logic/logicreflectors.h"
#include "quarn/reflectors/math/mathreflectors.h"

namespace {

const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

using namespace quarn::logic::message;

// Hears everything delivered and checks it is what a datagram may make.
class Watcher : public MessageTopicSubscriber
{
public:
    Watcher() { registerTopic("/"); }

    void receive(Message* message) override
    {
        auto* generic = dynamic_cast<GenericMessage*>(message);
        if (!generic || !generic->getMessageType())
            std::abort();
        for (const auto& [name, value] : generic->parameters())
            if (name.empty() || !GenericMessageSerializer::isPlainType(value.effectiveType()))
                std::abort();
        ++delivered;
    }

    int delivered = 0;
};

struct Setup
{
    Setup()
    {
        // Only the registrations the wire form needs.
        quarn::mathreflectors::reflectMath();
        quarn::logicreflectors::reflectMessages();
        quarn::logicreflectors::reflectTopics();
        MessageTypeRegistry::instance().getMessageType("fuzz.news")->addTopicByName("/fuzz/news");
        MessageTypeRegistry::instance().getMessageType("fuzz.other")->addTopicByName("/fuzz");
        hub->registerTopic("/fuzz");
        quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    }

    MessageHubRefPtr hub{new MessageHub};
    Watcher watcher;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    const std::size_t types = MessageTypeRegistry::instance().types().size();
    setup.watcher.delivered = 0;
    const quarn::io::net::Packet packet(data, static_cast<int>(size));
    setup.hub->handlePacket(quarn::io::net::IPAddress(), packet);
    if (setup.watcher.delivered > 1 || !setup.hub->received().empty() ||
        MessageTypeRegistry::instance().types().size() != types)
        std::abort();
    return 0;
}
