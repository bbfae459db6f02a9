/*
 * Exercises actions, the queue that runs them, the action that calls a method by name and the
 * controller that fires after a countdown. Calling execute() puts an action and its linked chain
 * into the ActionQueue, and nothing is performed until process() runs. A journal of names shows
 * what ran and in which order. The queue is one shared instance, so the fixture empties it before
 * and after each of its tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "quarn/core/controllable.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/logic/callaction.h"
#include "quarn/logic/controllers/timetriggeredactioncontroller.h"
#include "quarn/reflect/methodnotfoundexception.h"
#include "quarn/reflect/reflector.h"
#include "tests/support/logcapture.h"

namespace quarn::logic {
namespace {

// Notes its name in a journal when performed, and can run a step then.
class NamedAction : public Action
{
public:
    // The journal is held by reference, so it has to outlive the action, including any time the
    // action spends in the queue.
    NamedAction(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal)
    {
    }
    void perform() override
    {
        // The name is noted before the step runs, so an action whose step throws still appears in
        // the journal.
        m_journal.push_back(m_name);
        if (onPerform)
            onPerform();
    }
    std::function<void()> onPerform;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

using NamedActionRefPtr = quarn::core::RefPtr<NamedAction>;

class ActionTest : public ::testing::Test
{
protected:
    void SetUp() override { ActionQueue::instance().process(); }
    // Runs before the fixture's members are destroyed, so actions left in the queue can still
    // write to the journal.
    void TearDown() override { ActionQueue::instance().process(); }

    NamedActionRefPtr make(const std::string& name) { return NamedActionRefPtr(new NamedAction(name, journal)); }

    std::vector<std::string> journal;
};

TEST_F(ActionTest, ExecuteQueuesThePreChainTheActionAndThePostChain)
{
    NamedActionRefPtr a = make("A"), p = make("P"), pp = make("PP"), q = make("Q"), qq = make("QQ");
    // The links go outwards from A: P comes before A and has PP before it, Q comes after A and has
    // QQ after it. One execute() therefore queues five actions, from PP to QQ.
    p->setPreAction(pp.get());
    q->setPostAction(qq.get());
    a->setPreAction(p.get());
    a->setPostAction(q.get());
    a->execute();
    EXPECT_EQ(5u, ActionQueue::instance().size());
    EXPECT_TRUE(journal.empty()) << "executing only queues";
    ActionQueue::instance().process();
    EXPECT_EQ((std::vector<std::string>{"PP", "P", "A", "Q", "QQ"}), journal);

    journal.clear();
    // Clearing the link takes P and PP out of later runs. Executing A twice then queues its
    // remaining chain twice, six entries in all, as repeats are not merged.
    a->setPreAction(nullptr);
    a->execute();
    a->execute();
    ActionQueue::instance().process();
    EXPECT_EQ((std::vector<std::string>{"A", "Q", "QQ", "A", "Q", "QQ"}), journal);
}

TEST_F(ActionTest, LinksIntoTheChainOrClosingACycleAreRefused)
{
    NamedActionRefPtr a = make("A"), b = make("B"), c = make("C"), d = make("D");
    // After these two links A is followed by B, and B is preceded by C. Seen from A, the chain
    // holds A, B and C.
    a->setPostAction(b.get());
    b->setPreAction(c.get());

    struct Case
    {
        const char* what;
        Action* owner;
        Action* candidate;
        bool pre;
    };
    const Case refused[] = {
        {"itself", a.get(), a.get(), true},
        {"an action of its own chain", a.get(), c.get(), true},
        // C's own chain is just C, but A's chain reaches C: A after C would
        // close the loop A -> B -> C -> A that execute would follow for ever.
        {"one whose chain holds this action", c.get(), a.get(), false},
        {"the current link again", a.get(), b.get(), false},
    };
    for (const Case& test : refused) {
        // Kept so that the check can tell that a refused link leaves the old one in place instead
        // of clearing it.
        Action* before = test.pre ? test.owner->getPreAction() : test.owner->getPostAction();
        ::quarn::test::LogCapture log;
        if (test.pre)
            test.owner->setPreAction(test.candidate);
        else
            test.owner->setPostAction(test.candidate);
        EXPECT_EQ(before, test.pre ? test.owner->getPreAction() : test.owner->getPostAction()) << test.what;
        EXPECT_TRUE(log.contains("Action already connected!")) << test.what;
    }

    // D is outside; linking it, then clearing the link, works.
    EXPECT_TRUE(c->canConnect(d.get()));
    c->setPostAction(d.get());
    EXPECT_EQ(d.get(), c->getPostAction());
    c->setPostAction(nullptr);
    EXPECT_EQ(nullptr, c->getPostAction());

    // Execute ends: the chain is still a chain.
    a->execute();
    ActionQueue::instance().process();
    // C runs between A and B because it is linked as what comes before B.
    EXPECT_EQ((std::vector<std::string>{"A", "C", "B"}), journal);
}

TEST_F(ActionTest, ActionsExecutedWhilePerformingWaitForTheNextProcess)
{
    NamedActionRefPtr first = make("first"), second = make("second");
    // The step runs inside process(), so second enters the queue while it is being worked off. It
    // must wait for the next call; otherwise an action that executes itself again would keep
    // process() from ending.
    first->onPerform = [&] { second->execute(); };
    first->execute();
    ActionQueue::instance().process();
    EXPECT_EQ(std::vector<std::string>{"first"}, journal);
    ActionQueue::instance().process();
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), journal);

    // A null action is dropped and adds no entry.
    ActionQueue::instance().enqueue(nullptr);
    EXPECT_EQ(0u, ActionQueue::instance().size());
}

TEST_F(ActionTest, AFailingActionIsLoggedAndTheRestOfTheQueueRuns)
{
    NamedActionRefPtr before = make("before"), failing = make("failing"), after = make("after");
    // Two kinds of failure are queued between good actions: a step that throws, and a call to a
    // method that does not exist.
    failing->onPerform = [] { throw std::runtime_error("broken on purpose"); };
    CallActionRefPtr missing(new CallAction);
    missing->setInstance(quarn::reflect::Value(failing.get()));
    missing->setMethodName("noSuchMethod");
    before->execute();
    failing->execute();
    missing->execute();
    after->execute();
    // Opened before process(), as the failures are logged while the queue runs and not when the
    // actions are queued.
    quarn::test::LogCapture log;
    ActionQueue::instance().process();
    EXPECT_EQ((std::vector<std::string>{"before", "failing", "after"}), journal);
    EXPECT_TRUE(log.contains("broken on purpose"));
    EXPECT_TRUE(log.contains("Method 'noSuchMethod' not found"));
    EXPECT_EQ(0u, ActionQueue::instance().size());
}

// A reflected class whose methods the call action reaches by name.
class Counter
{
public:
    virtual ~Counter() = default;
    void add(int amount) { total += amount; }
    void reset() { total = 0; }
    int total = 0;
};

class DoubleCounter : public Counter
{
};

// Registers the test classes for reflection once per process; the flag makes further calls, as in
// a repeated test run, do nothing.
void reflectCounters()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    quarn::reflect::Reflector<Counter>("quarn::logic::test::Counter")
        .method("add", &Counter::add)
        .method("reset", &Counter::reset);
    // The derived class registers no methods of its own, so a call on it has to find "add" and
    // "reset" through its base.
    quarn::reflect::Reflector<DoubleCounter>("quarn::logic::test::DoubleCounter").base<Counter>();
}

TEST(CallAction, CallsAReflectedMethodByNameWithItsArguments)
{
    reflectCounters();
    DoubleCounter counter;
    CallActionRefPtr call(new CallAction);
    call->perform(); // no instance, no name: nothing
    call->setInstance(quarn::reflect::Value(static_cast<Counter*>(&counter)));
    call->perform(); // no name: nothing
    call->setMethodName("add");
    call->addArgument(quarn::reflect::Value(5));
    call->perform();
    // Arguments stay with the action between calls: two calls with 5 give 10.
    call->perform();
    EXPECT_EQ(10, counter.total);

    // Found in the base of the object's own class, arguments converted.
    call->setInstance(quarn::reflect::Value(&counter));
    call->clearArguments();
    // The method takes an int and the argument is a double, so 2.0 is converted and the total goes
    // from 10 to 12.
    call->addArgument(quarn::reflect::Value(2.0));
    call->perform();
    EXPECT_EQ(12, counter.total);

    call->setMethodName("reset");
    call->clearArguments();
    call->perform();
    EXPECT_EQ(0, counter.total);

    call->setMethodName("multiply");
    // Called directly, the action lets the exception out; it is the queue that catches and logs
    // such failures.
    EXPECT_THROW(call->perform(), quarn::reflect::MethodNotFoundException);
}

TEST_F(ActionTest, TimeTriggeredControllerFiresOnceBelowZeroAndLeaves)
{
    struct Case
    {
        double countdown;
        int firingUpdate;
    };
    // Each update takes 0.2 off the countdown. From 0.5 it goes to 0.3, 0.1 and -0.1, firing in
    // the third update. From 0.4 it reaches exactly zero in the second, which is not yet below
    // zero, so it fires in the third as well. A negative start fires in the first.
    for (const Case& test : {Case{0.5, 3}, Case{0.4, 3}, Case{-1.0, 1}}) {
        journal.clear();
        NamedActionRefPtr action = make("fired");
        quarn::core::Controllable owner;
        owner.addController(new controllers::TimeTriggeredActionController(action.get(), test.countdown));
        int fired = 0;
        // Runs past the firing update on purpose, so that a second firing would show in the
        // journal's size.
        for (int update = 1; update <= 5; ++update) {
            owner.update(update * 0.2, 0.2);
            // The controller's action only shows in the journal once the queue is processed, so
            // this happens after every update to pin down which one fired.
            ActionQueue::instance().process();
            if (!journal.empty() && fired == 0)
                fired = update;
        }
        EXPECT_EQ(test.firingUpdate, fired) << test.countdown;
        EXPECT_EQ(1u, journal.size()) << test.countdown;
        EXPECT_TRUE(owner.getControllers().empty()) << test.countdown;
    }

    NamedActionRefPtr action = make("shared");
    quarn::core::ControllerRefPtr original(new controllers::TimeTriggeredActionController(action.get(), 1.0));
    quarn::core::ControllerRefPtr copy(original->clone());
    auto* clone = dynamic_cast<controllers::TimeTriggeredActionController*>(copy.get());
    ASSERT_NE(nullptr, clone);
    // A clone shares the action of the original instead of copying it, and takes over its
    // countdown.
    EXPECT_EQ(action.get(), clone->getAction());
    EXPECT_EQ(1.0, clone->getCountdown());
}

} // namespace
} // namespace quarn::logic
