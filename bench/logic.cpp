// Message delivery through the topic tree against a plain observer list of
// std::function callbacks that reaches the same receivers in the same order.
// Each benchmark run delivers MESSAGES messages; the rate is messages/s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quarn/logic/message/genericmessage.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/logic/message/messagetyperegistry.h"

namespace {

using namespace quarn::logic::message;

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) only checks that
// the program works.
const int MESSAGES = std::getenv("QUARN_BENCH_SMOKE") ? 1000 : 1000000;

// A receiver that acts at once, as input controllers and the GUI do.
class CountingSubscriber : public MessageTopicSubscriber
{
public:
    void receive(Message* message) override
    {
        ++count;
        benchmark::DoNotOptimize(message);
    }
    long long count = 0;
};

// Two leaves under a shared branch, four subscribers on every topic from
// the leaves up to and including the root: each message reaches 24.
const char* const TOPICS[] = {"/bench/input/keyboard", "/bench/input/mouse"};
const char* const WALK[] = {"/bench/input/keyboard", "/bench/input/mouse", "/bench/input", "/bench", "/"};
constexpr int PER_TOPIC = 4;

struct Tree
{
    std::vector<std::unique_ptr<CountingSubscriber>> subscribers;
    MessageType* type = nullptr;

    Tree()
    {
        type = MessageTypeRegistry::instance().getMessageType("benchdelivery");
        for (const char* topic : TOPICS)
            type->addTopicByName(topic);
        for (const char* topic : WALK)
            for (int i = 0; i < PER_TOPIC; ++i) {
                subscribers.push_back(std::make_unique<CountingSubscriber>());
                subscribers.back()->registerTopic(topic);
            }
    }
    long long received() const
    {
        long long total = 0;
        for (const auto& subscriber : subscribers)
            total += subscriber->count;
        return total;
    }
};

void finish(benchmark::State& state, long long received, long long expected)
{
    if (received != expected)
        state.SkipWithError("a message was lost or delivered twice");
    state.SetItemsProcessed(state.iterations() * MESSAGES);
    state.counters["messages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * MESSAGES, benchmark::Counter::kIsRate);
}

void topicTreeDelivery(benchmark::State& state)
{
    Tree tree;
    MessageRefPtr message(new GenericMessage(tree.type));
    for (auto _ : state)
        for (int i = 0; i < MESSAGES; ++i)
            message->deliver();
    finish(state, tree.received(), state.iterations() * MESSAGES * static_cast<long long>(tree.subscribers.size()));
}
BENCHMARK(topicTreeDelivery)->Unit(benchmark::kMillisecond);

// Default subscribers: every message is queued and later taken out again.
void queuedDelivery(benchmark::State& state)
{
    MessageType* type = MessageTypeRegistry::instance().getMessageType("benchqueued");
    type->addTopicByName("/benchqueued/leaf");
    std::vector<std::unique_ptr<MessageTopicSubscriber>> subscribers;
    for (const char* topic : {"/benchqueued/leaf", "/benchqueued"})
        for (int i = 0; i < PER_TOPIC; ++i) {
            subscribers.push_back(std::make_unique<MessageTopicSubscriber>());
            subscribers.back()->registerTopic(topic);
        }
    MessageRefPtr message(new GenericMessage(type));
    long long taken = 0;
    for (auto _ : state)
        for (int i = 0; i < MESSAGES; ++i) {
            message->deliver();
            for (const auto& subscriber : subscribers) {
                taken += subscriber->queue().front() != nullptr;
                subscriber->queue().pop();
            }
        }
    finish(state, taken, state.iterations() * MESSAGES * static_cast<long long>(subscribers.size()));
}
BENCHMARK(queuedDelivery)->Unit(benchmark::kMillisecond);

// The anchor: the same receivers called through a flat list of callbacks.
void functionObserverList(benchmark::State& state)
{
    Tree tree;
    std::vector<std::function<void(Message*)>> observers;
    for (const auto& subscriber : tree.subscribers)
        observers.emplace_back([target = subscriber.get()](Message* message) { target->receive(message); });
    MessageRefPtr message(new GenericMessage(tree.type));
    for (auto _ : state)
        for (int i = 0; i < MESSAGES; ++i)
            for (const auto& observer : observers)
                observer(message.get());
    finish(state, tree.received(), state.iterations() * MESSAGES * static_cast<long long>(tree.subscribers.size()));
}
BENCHMARK(functionObserverList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
