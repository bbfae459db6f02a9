/*
 * Checks how a message travels through the tree of topics. A message type names the topics where
 * delivery starts; from each of them the message climbs through the parents to the root, and
 * subscribers are called on the way. Recorders write their names into a journal, so the order of
 * calls can be compared. Topics and message types live in registries shared by the whole process,
 * which is why the tests use separate paths and type names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quarn/logic/message/genericmessage.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/logic/message/messagetyperegistry.h"

namespace quarn::logic::message {
namespace {

// Writes its name into a shared journal and can run a step on receipt.
class Recorder : public MessageTopicSubscriber
{
public:
    Recorder(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}

    // The name is written first and the step runs last, so whatever a step sets off appears in the
    // journal after its recorder. The base class call in between puts the message into the
    // recorder's queue.
    void receive(Message* message) override
    {
        m_journal.push_back(m_name);
        MessageTopicSubscriber::receive(message);
        if (onReceive)
            onReceive();
    }

    std::function<void()> onReceive;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

// The registry gives back the same type for the same name, and its topics stay. An empty list
// therefore fetches a type set up earlier in order to deliver on it again.
MessageType* typeOn(const std::string& name, std::initializer_list<const char*> topics)
{
    MessageType* type = MessageTypeRegistry::instance().getMessageType(name);
    for (const char* topic : topics)
        type->addTopicByName(topic);
    return type;
}

void deliver(MessageType* type)
{
    MessageRefPtr message(new GenericMessage(type));
    message->deliver();
}

TEST(MessageTopic, PathsAreWalkedByNameAndCreatedOnce)
{
    // Needs a path that nothing has created before, so no other test here uses "/walk".
    EXPECT_EQ(nullptr, MessageTopic::find("/walk/a"));
    MessageTopic* leaf = MessageTopic::findOrCreate("/walk/a");
    ASSERT_NE(nullptr, leaf);
    EXPECT_EQ("/walk/a", leaf->path());
    EXPECT_EQ("a", leaf->name());
    MessageTopic* parent = leaf->getParent();
    ASSERT_NE(nullptr, parent);
    EXPECT_EQ("/walk", parent->path());
    EXPECT_EQ("walk", parent->name());
    EXPECT_EQ(MessageTopic::root().get(), parent->getParent());

    EXPECT_EQ(leaf, MessageTopic::findOrCreate("walk/a"));
    // Leading, doubled and trailing slashes do not matter: these spellings all lead to the same
    // topic object, and the parent still has one child.
    EXPECT_EQ(leaf, MessageTopic::find("walk//a/"));
    EXPECT_EQ(1u, parent->getChildren().size());
    EXPECT_EQ(nullptr, MessageTopic::find("/walk/A")) << "names are compared exactly";
    EXPECT_EQ(nullptr, MessageTopic::find("/walk/x"));
    EXPECT_EQ(1u, parent->getChildren().size()) << "find creates nothing";

    // A path without any name in it means the root, for both functions.
    for (const char* rootPath : {"", "/", "//"}) {
        EXPECT_EQ(MessageTopic::root().get(), MessageTopic::findOrCreate(rootPath)) << rootPath;
        EXPECT_EQ(MessageTopic::root().get(), MessageTopic::find(rootPath)) << rootPath;
    }
    EXPECT_EQ("/", MessageTopic::root()->path());
    EXPECT_EQ("", MessageTopic::root()->name());
}

TEST(Delivery, GoesUpFromEachTopicAndServesEveryTopicOnce)
{
    std::vector<std::string> journal;
    Recorder onB("b", journal), onC("c", journal), onA("a", journal), onRoot("root", journal),
        first("first", journal), second("second", journal);
    // Subscribed in another order than the calls are expected in, apart from the two on "/order".
    onB.registerTopic("/order/a/b");
    onC.registerTopic("/order/a/c");
    onA.registerTopic("/order/a");
    onRoot.subscribe(MessageTopic::root().get());
    // Within a topic, subscription order.
    first.registerTopic("/order");
    second.registerTopic("/order");

    deliver(typeOn("order_two_topics", {"/order/a/b", "/order/a/c"}));
    // From "/order/a/b" the message climbs over a and order to the root. The second start,
    // "/order/a/c", adds just "c", as its parents were already served for this message.
    const std::vector<std::string> expected = {"b", "a", "first", "second", "root", "c"};
    EXPECT_EQ(expected, journal);
}

TEST(Delivery, ASubscriberOfTwoReachedTopicsHearsTwiceAndDuplicatesAreIgnored)
{
    std::vector<std::string> journal;
    Recorder both("both", journal);
    both.registerTopic("/twice/a");
    both.registerTopic("/twice/a/b");
    both.registerTopic("/twice/a/b");
    // The subscriber's own list counts all three registrations, the repeated one included, while
    // the topic counts the subscriber once.
    EXPECT_EQ(3u, both.topics().size());
    EXPECT_EQ(1u, MessageTopic::find("/twice/a/b")->numberOfSubscribers());

    deliver(typeOn("twice_type", {"/twice/a/b"}));
    // Once at b and once at its parent a: a message serves each topic once, not each subscriber
    // once.
    EXPECT_EQ(2u, journal.size());

    // Has to remove the subscriber from both topics, even though one of them is listed twice.
    both.unsubscribeAll();
    EXPECT_EQ(0u, MessageTopic::find("/twice/a/b")->numberOfSubscribers());
    EXPECT_EQ(0u, MessageTopic::find("/twice/a")->numberOfSubscribers());
    deliver(typeOn("twice_type", {}));
    EXPECT_EQ(2u, journal.size());
}

TEST(Delivery, DisabledSubscribersAreSkipped)
{
    std::vector<std::string> journal;
    Recorder quiet("quiet", journal);
    quiet.registerTopic("/disabled");
    quiet.setEnabled(false);
    deliver(typeOn("disabled_type", {"/disabled"}));
    EXPECT_TRUE(journal.empty());
    // The default receive would have queued the message, so an empty queue shows that receive was
    // not called at all.
    EXPECT_EQ(nullptr, quiet.queue().front());
}

TEST(Delivery, TheDefaultReceiveQueuesMessagesInOrder)
{
    MessageTopicSubscriber queued;
    queued.registerTopic("/queued");
    MessageType* type = typeOn("queued_type", {"/queued"});
    MessageRefPtr first(new GenericMessage(type));
    MessageRefPtr second(new GenericMessage(type));
    const int before = first->getReferenceCount();
    first->deliver();
    second->deliver();
    EXPECT_EQ(before + 1, first->getReferenceCount()) << "the queue holds a reference";
    EXPECT_EQ(first.get(), queued.queue().front());
    queued.queue().pop();
    EXPECT_EQ(before, first->getReferenceCount());
    EXPECT_EQ(second.get(), queued.queue().front());
    queued.queue().pop();
    // One pop more than there are messages: on an empty queue it does nothing, and front() gives
    // null.
    queued.queue().pop();
    EXPECT_EQ(nullptr, queued.queue().front());

    // A message nobody holds survives its delivery for its caller.
    Message* loose = new GenericMessage(type);
    // No counted pointer holds this message, so references taken and released during delivery must
    // not destroy it. The queue's reference goes with clear(), so the pointer is not used after
    // that.
    loose->deliver();
    EXPECT_EQ(loose, queued.queue().front());
    queued.queue().clear();
    EXPECT_EQ(nullptr, queued.queue().front());
}

TEST(Delivery, SubscribersLeavingDuringReceiveAreNotCalledAfterwards)
{
    std::vector<std::string> journal;
    // Held by a pointer so that it can be destroyed in the middle of a delivery.
    auto victim = std::make_unique<Recorder>("victim", journal);
    Recorder killer("killer", journal), quitter("quitter", journal), late("late", journal),
        survivor("survivor", journal);
    killer.registerTopic("/leave");
    quitter.registerTopic("/leave");
    victim->registerTopic("/leave");
    survivor.registerTopic("/leave");
    // The victim also listens further up: it must not be called there either.
    victim->registerTopic("/");

    // Killer subscribed first, so the victim is gone before its turn comes on "/leave", and also
    // before the message reaches the root.
    killer.onReceive = [&] { victim.reset(); };
    quitter.onReceive = [&] {
        quitter.unsubscribeAll();
        late.registerTopic("/leave");
    };
    deliver(typeOn("leave_type", {"/leave"}));
    EXPECT_EQ((std::vector<std::string>{"killer", "quitter", "survivor"}), journal)
        << "a subscriber added meanwhile waits for the next message";

    journal.clear();
    killer.onReceive = nullptr;
    deliver(typeOn("leave_type", {}));
    // Late joined during the first delivery and so stands behind survivor. Quitter and the victim
    // have left, which leaves three subscribers.
    EXPECT_EQ((std::vector<std::string>{"killer", "survivor", "late"}), journal);
    EXPECT_EQ(3u, MessageTopic::find("/leave")->numberOfSubscribers());
}

TEST(Delivery, AReceiverMayDeliverAnotherMessage)
{
    std::vector<std::string> journal;
    Recorder outer("outer", journal), inner("inner", journal), top("top", journal);
    outer.registerTopic("/nested/outer");
    inner.registerTopic("/nested/inner");
    top.registerTopic("/nested");
    MessageType* innerType = typeOn("nested_inner", {"/nested/inner"});
    outer.onReceive = [&] {
        outer.onReceive = nullptr;
        deliver(innerType);
    };
    deliver(typeOn("nested_outer", {"/nested/outer"}));
    // The inner delivery runs to its end, "/nested" included, before the outer one climbs on.
    // Which topics were served has to be kept for each delivery, or the second "top" would be
    // missing.
    EXPECT_EQ((std::vector<std::string>{"outer", "inner", "top", "top"}), journal)
        << "each delivery serves the shared parent once";
}

} // namespace
} // namespace quarn::logic::message
