/*
 * Checks how Controllable and Controller attach, update, copy and let go of each other, using a
 * probe that writes each evaluation and its own destruction as text into a journal. A test makes
 * probes through the fixture, hands them to a node, calls update and compares the whole journal,
 * so one comparison covers the order, the skipped controllers and the moment of each deletion.
 * Probes are reference counted: one passed as a raw pointer lives only as long as its holder keeps
 * it, and a test that needs it longer keeps a reference of its own.
 */
#include "quarn/core/controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using quarn::core::Controllable;
using quarn::core::Controller;
using quarn::core::ControllerRefPtr;

// A controller that logs its evaluations and destruction into a shared journal
// and can run an action while it is evaluated.
class Probe : public Controller
{
public:
    Probe(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal)
    {
    }
    // The added apostrophe tells a clone from its source in the journal: the clone of "s" logs as
    // "s'". The action, the change count and the throw flag are not copied and start at their
    // defaults, so a clone made inside an action does not repeat it.
    Probe(const Probe& other) : Controller(other), m_name(other.m_name + "'"), m_journal(other.m_journal) {}
    ~Probe() override { m_journal.push_back("~" + m_name); }

    void evaluate(double time, double) override
    {
        m_journal.push_back(m_name + "@" + std::to_string(static_cast<int>(time)));
        // The entry is written before the action runs, so an evaluation that throws or removes its
        // own probe is still recorded.
        if (m_action)
            m_action();
    }
    Controller* clone() const override { return new Probe(*this); }

    std::function<void()> m_action;
    int m_changes = 0;
    bool m_throwOnChange = false;

protected:
    void controllableChanged(Controllable*) override
    {
        // Counted before the throw, so a refused change is included.
        ++m_changes;
        if (m_throwOnChange)
            throw std::runtime_error("refused");
    }

private:
    std::string m_name;
    // Held by reference, so the journal must outlive the probes, whose destructor still writes to
    // it. The fixture owns it and is destroyed after the locals of the test body.
    std::vector<std::string>& m_journal;
};

struct ControllerTest : testing::Test
{
    Probe* make(const std::string& name) { return new Probe(name, journal); }
    std::vector<std::string> journal;
};

TEST_F(ControllerTest, AddingTwiceAttachesOnce)
{
    Controllable node;
    ControllerRefPtr probe(make("a"));
    node.addController(probe.get());
    node.addController(probe.get());
    EXPECT_EQ(1u, node.getControllers().size());
    // One reference is the local pointer's and one the node's; the second add took none.
    EXPECT_EQ(2, probe->getReferenceCount());
    EXPECT_EQ(&node, probe->getControllable());
    node.addController(nullptr);
    node.removeController(nullptr);
    EXPECT_EQ(1u, node.getControllers().size());
}

TEST_F(ControllerTest, RemovingTheLastHolderDestroysTheController)
{
    Controllable node;
    Probe* probe = make("a");
    node.addController(probe);
    node.removeController(probe);
    // The node held the only reference, so the removal deletes the probe at once and the raw
    // pointer must not be used from here on.
    EXPECT_EQ(std::vector<std::string>{"~a"}, journal);
    EXPECT_TRUE(node.getControllers().empty());
}

TEST_F(ControllerTest, MovingToAnotherControllableLeavesTheFirst)
{
    Controllable a, b;
    Probe* probe = make("p");
    a.addController(probe);
    // Reset after the first attachment, so the count checked below covers the move alone.
    probe->m_changes = 0;
    probe->setControllable(&b);
    EXPECT_TRUE(a.getControllers().empty());
    ASSERT_EQ(1u, b.getControllers().size());
    // The probe survives the move with nobody else holding it: b's reference takes the place of
    // a's.
    EXPECT_EQ(1, probe->getReferenceCount());
    EXPECT_EQ(1, probe->m_changes);
    EXPECT_EQ(&b, probe->getControllable());
}

TEST_F(ControllerTest, UpdateEvaluatesInOrderAndSkipsDisabledOnly)
{
    Controllable node;
    Probe* outer = make("outer");
    Probe* inner = make("inner");
    outer->addController(inner);
    node.addController(outer);
    node.addController(make("second"));
    outer->setEnabled(false);
    node.update(3, 1);
    // A disabled controller writes no entry of its own, but its nested controllers still run, and
    // they do so before the node's next controller.
    EXPECT_EQ((std::vector<std::string>{"inner@3", "second@3"}), journal);
}

TEST_F(ControllerTest, ControllersRemovedDuringUpdateStayAliveUntilItEnds)
{
    Controllable node;
    Probe* first = make("first");
    Probe* second = make("second");
    Probe* third = make("third");
    for (Probe* probe : {first, second, third})
        node.addController(probe);
    // The first removes itself and the third; the list walked is the one
    // taken before the update, so all three run, and none is touched after
    // it is freed.
    first->m_action = [&] {
        node.removeController(first);
        node.removeController(third);
    };
    node.update(1, 1);
    EXPECT_EQ((std::vector<std::string>{"first@1", "second@1", "third@1", "~first", "~third"}), journal);
    ASSERT_EQ(1u, node.getControllers().size());
    EXPECT_EQ(second, node.getControllers().front());
}

TEST_F(ControllerTest, OnlyControllerRemovingItselfIsFreedAfterItsEvaluation)
{
    Controllable node;
    Probe* alone = make("alone");
    node.addController(alone);
    // The action is stored inside the probe it removes, so freeing the probe at once would destroy
    // the function while it is still running.
    alone->m_action = [&] { node.removeController(alone); };
    node.update(2, 1);
    EXPECT_EQ((std::vector<std::string>{"alone@2", "~alone"}), journal);
}

TEST_F(ControllerTest, ControllersAddedOrClonedDuringUpdateRunFromTheNextUpdate)
{
    Controllable node;
    Probe* spawner = make("s");
    node.addController(spawner);
    node.addController(make("t"));
    spawner->m_action = [&] {
        node.addController(static_cast<Controller*>(spawner->clone()));
        spawner->m_action = nullptr;
    };
    node.update(1, 1);
    EXPECT_EQ((std::vector<std::string>{"s@1", "t@1"}), journal);
    journal.clear();
    node.update(2, 1);
    // The clone was appended behind "t" and so runs last.
    EXPECT_EQ((std::vector<std::string>{"s@2", "t@2", "s'@2"}), journal);
}

TEST_F(ControllerTest, CopyingAControllableClonesItsControllers)
{
    auto node = std::make_unique<Controllable>();
    Probe* outer = make("o");
    outer->addController(make("i"));
    outer->setEnabled(false);
    node->addController(outer);

    Controllable copy(*node);
    ASSERT_EQ(1u, copy.getControllers().size());
    auto* cloned = static_cast<Probe*>(copy.getControllers().front());
    EXPECT_NE(outer, cloned);
    EXPECT_EQ(&copy, cloned->getControllable());
    EXPECT_EQ(1, cloned->getReferenceCount());
    EXPECT_FALSE(cloned->isEnabled());
    ASSERT_EQ(1u, cloned->getControllers().size());
    // The nested clone must point to the cloned parent, not to the original one.
    EXPECT_EQ(cloned, static_cast<Probe*>(cloned->getControllers().front())->getControllable());

    // With the original gone, the update below can only succeed on what the copy itself owns. Its
    // destruction entries are cleared from the journal first.
    node.reset();
    journal.clear();
    copy.update(4, 1);
    EXPECT_EQ(std::vector<std::string>{"i'@4"}, journal);
}

TEST_F(ControllerTest, DestructionDetachesEveryControllerEvenWhenOneThrows)
{
    quarn::core::RefPtr<Probe> kept(make("kept"));
    {
        Controllable node;
        node.addController(kept.get());
        node.addController(make("b"));
        node.addController(make("c"));
        // Set only after attaching, so the exception comes from the detachment in the node's
        // destructor.
        kept->m_throwOnChange = true;
    }
    // The throw from the first controller neither leaves the destructor nor stops the release of
    // the other two. "~kept" is absent because the local reference still holds that probe.
    EXPECT_EQ((std::vector<std::string>{"~b", "~c"}), journal);
    EXPECT_EQ(1, kept->getReferenceCount());
    EXPECT_EQ(nullptr, kept->getControllable());
}

TEST_F(ControllerTest, ExceptionFromEvaluatePassesOut)
{
    Controllable node;
    Probe* failing = make("f");
    node.addController(failing);
    node.addController(make("g"));
    failing->m_action = [] { throw std::runtime_error("evaluate failed"); };
    EXPECT_THROW(node.update(1, 1), std::runtime_error);
    // The exception ends the update on the spot, so "g" is not evaluated.
    EXPECT_EQ(std::vector<std::string>{"f@1"}, journal);
}

} // namespace
