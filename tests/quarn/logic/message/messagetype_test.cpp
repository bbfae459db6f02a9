/*
 * Checks how message types are created, extended and locked through one shared registry, and how
 * messages depend on the type they carry. The registry lowers a name, finds or creates the type
 * and numbers it; the type then holds the topics and parameter names that a message is delivered
 * by and described with. Types outlive the test that made them, so the tests use names of their
 * own. The delivery test watches the root topic and the log for a message that has nowhere to go.
 */
#include <gtest/gtest.h>

#include "quarn/logic/message/genericmessage.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "tests/support/logcapture.h"

namespace quarn::logic::message {
namespace {

// Hands out the same registry to all tests here. A new test needs unused type names: had
// "reg_ids_a" been registered earlier, it would keep its old id and the check for consecutive ids
// would fail.
MessageTypeRegistry& registry()
{
    return MessageTypeRegistry::instance();
}

TEST(MessageTypeRegistry, NamesAreLoweredAndIdsCountUp)
{
    MessageType* mixed = registry().getMessageType("RegKeyDown");
    EXPECT_EQ(mixed, registry().getMessageType("regkeydown"));
    EXPECT_EQ("regkeydown", mixed->typeName());
    EXPECT_EQ(mixed, registry().findMessageType("regkeydown"));
    EXPECT_EQ(nullptr, registry().findMessageType("RegKeyDown")) << "find takes the lowered name";
    // Only A to Z are lowered.
    EXPECT_EQ("ä-x_1", registry().getMessageType("ä-X_1")->typeName());

    // Three ways to create a type draw on one id counter, so the ids run n, n + 1, n + 2. No other
    // type may be created between these lines.
    MessageType* a = registry().getMessageType("reg_ids_a");
    MessageType* b = registry().registerMessageType("reg_ids_b");
    MessageType* c = registry().defineMessageType("reg_ids_c", nullptr, nullptr);
    EXPECT_EQ(a->typeId() + 1, b->typeId());
    EXPECT_EQ(b->typeId() + 1, c->typeId());
    EXPECT_TRUE(b->topics().empty());
    EXPECT_EQ(c, registry().types().back().get());
}

TEST(MessageTypeRegistry, DefinitionsExtendAnOpenTypeAndLeaveAFinalOneAlone)
{
    // The first list ends at the empty text and the second at a null pointer. Repeated entries
    // collapse, so each list yields a single name.
    const char* const topics[] = {"/reg/x", "/reg/x", "", "/reg/after_end"};
    const char* const parameters[] = {"p", "p", nullptr};
    MessageType* type = registry().defineMessageType("Reg_Define", topics, parameters);
    ASSERT_EQ(1u, type->topics().size());
    EXPECT_EQ(std::vector<std::string>{"/reg/x"}, type->topicNames());
    EXPECT_EQ(std::vector<std::string>{"p"}, type->parameterNames());
    EXPECT_EQ(nullptr, MessageTopic::find("/reg/after_end")) << "the list ends at the empty text";

    const std::size_t count = registry().types().size();
    const int id = type->typeId();
    // Extending keeps what is there and appends what is new: "/reg/x" stays first although this
    // list names it second, giving x, y.
    const char* const more[] = {"/reg/y", "/reg/x", ""};
    const char* const moreParameters[] = {"q", ""};
    EXPECT_EQ(type, registry().defineMessageType("reg_define", more, moreParameters));
    EXPECT_EQ(id, type->typeId());
    EXPECT_EQ((std::vector<std::string>{"/reg/x", "/reg/y"}), type->topicNames());
    EXPECT_EQ((std::vector<std::string>{"p", "q"}), type->parameterNames());
    EXPECT_EQ(count, registry().types().size());

    type->finalize();
    // The capture has to exist before the call whose warning it should hold.
    quarn::test::LogCapture log;
    const char* const late[] = {"/reg/z", ""};
    // The same list serves as topics and as parameters, so one refused call shows that both lists
    // stay at two entries.
    EXPECT_EQ(type, registry().defineMessageType("REG_DEFINE", late, late));
    EXPECT_TRUE(log.contains("Messagetype 'reg_define' already exists and is finalized."));
    EXPECT_TRUE(log.contains("[messagetype:")) << log.text();
    EXPECT_EQ(2u, type->topics().size());
    EXPECT_EQ(2u, type->parameterNames().size());
}

TEST(MessageType, TopicAndParameterListsKeepOrderAndUniqueness)
{
    MessageType* type = registry().getMessageType("type_lists");
    type->addTopicByName("/quarn/input/keyboard");
    // Lacks the leading slash, doubles one and ends with one, yet resolves to the topic added
    // above, so the list does not grow.
    type->addTopicByName("quarn//input/keyboard/");
    EXPECT_EQ(std::vector<std::string>{"/quarn/input/keyboard"}, type->topicNames());
    type->removeTopicByName("/type_lists/never_made");
    EXPECT_EQ(nullptr, MessageTopic::find("/type_lists/never_made")) << "removing does not create";
    type->removeTopicByName("/quarn/input/keyboard");
    EXPECT_TRUE(type->topics().empty());

    // The second "a" is dropped and the order of first appearance kept: a, b, c, and then a, c
    // once "b" is removed.
    for (const char* name : {"a", "b", "a", "c"})
        type->addParameterName(name);
    type->removeParameterName("b");
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), type->parameterNames());
    EXPECT_TRUE(type->hasParameter("c"));
    // Parameter names are compared with their case, unlike type names passed to getMessageType.
    EXPECT_FALSE(type->hasParameter("C"));
    type->clearParameterNames();
    EXPECT_FALSE(type->hasParameter("a"));
}

TEST(GenericMessage, ParametersBelongToTheType)
{
    const GenericMessageRefPtr empty(new GenericMessage);
    EXPECT_EQ(nullptr, empty->getMessageType());
    EXPECT_EQ(0.0, empty->getTimeStamp());

    MessageType* type = registry().getMessageType("generic_parameters");
    GenericMessageRefPtr message(new GenericMessage(type));
    message->setParameter("speed", quarn::reflect::Value(2.5));
    // The call is made for its side effect: the lookup itself adds an entry, so "speed" and
    // "missing" make two.
    message->parameter("missing");
    EXPECT_EQ(2u, message->parameters().size()) << "a missing name is inserted empty";
    EXPECT_TRUE(message->parameter("missing").empty());

    MessageRefPtr copy(message->clone());
    auto* generic = dynamic_cast<GenericMessage*>(copy.get());
    ASSERT_NE(nullptr, generic);
    EXPECT_EQ(type, generic->getMessageType());
    EXPECT_EQ(2.5, generic->parameter("speed").getValue<double>());

    // A new type discards the values set under the old one. The clone taken before still has both
    // of its entries.
    message->setMessageType(registry().getMessageType("generic_other"));
    EXPECT_TRUE(message->parameters().empty());
    EXPECT_EQ(2u, generic->parameters().size()) << "the clone keeps its own copy";
}

TEST(Message, WithoutATypeItReachesNobodyAndSaysSo)
{
    MessageTopicSubscriber everything;
    // Subscribing at the root makes the empty queue below meaningful, since front gives null when
    // nothing has arrived.
    everything.subscribe(MessageTopic::root().get());
    GenericMessageRefPtr message(new GenericMessage);
    quarn::test::LogCapture log;
    message->deliver();
    EXPECT_EQ(nullptr, everything.queue().front());
    EXPECT_TRUE(log.contains("without a type"));

    // A type without topics delivers to nobody, not even the root.
    message->setMessageType(registry().registerMessageType("message_no_topics"));
    message->deliver();
    EXPECT_EQ(nullptr, everything.queue().front());
}

} // namespace
} // namespace quarn::logic::message
