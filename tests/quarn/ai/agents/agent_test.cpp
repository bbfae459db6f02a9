/*
 * Checks that an agent updates its components in sorted order when its node is updated, and how
 * the links between agent, node and components behave. Components write their names to a shared
 * log, which reveals the order. Links back from component to agent outlive removal and must be cut
 * by hand, which the end of the test does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/ai/agents/agent.h"
#include "quarn/objects/node.h"

using quarn::ai::agents::Agent;
using quarn::ai::agents::AgentComponent;
using quarn::ai::agents::AgentRefPtr;
using quarn::core::RefPtr;

namespace {

// Runs in ascending priority and records its name when updated.
class Recorder : public AgentComponent
{
public:
    Recorder(int priority, std::string name, std::vector<std::string>& log)
        : m_priority(priority), m_name(std::move(name)), m_log(log)
    {
    }
    int compare(const AgentComponent* other) const override
    {
        // The difference gives the sign for sorting: 1 - 5 is negative, so priority 1 goes before
        // 5. The cast requires that all components of the agent are of this class.
        return m_priority - static_cast<const Recorder*>(other)->m_priority;
    }
    void update(double, double) override { m_log.push_back(m_name); }

private:
    int m_priority;
    std::string m_name;
    std::vector<std::string>& m_log;
};

class Counter : public quarn::core::Controllable
{
};

} // namespace

TEST(Agent, RunsComponentsInSortedOrderFromTheNode)
{
    std::vector<std::string> log;
    RefPtr<quarn::objects::Node> node(new quarn::objects::Node);
    AgentRefPtr agent(new Agent);
    // An update without components or node must simply do nothing.
    agent->update(0, 0.1);
    RefPtr<AgentComponent> late(new Recorder(5, "late", log));
    RefPtr<AgentComponent> early(new Recorder(1, "early", log));
    RefPtr<AgentComponent> middle(new Recorder(3, "middle", log));
    // Added as 5, 1, null, 3: the null is dropped, and the order must come from compare, not from
    // insertion.
    agent->addComponent(late.get());
    agent->addComponent(early.get());
    agent->addComponent(nullptr);
    agent->addComponent(middle.get());
    EXPECT_EQ(early->agent(), agent.get());
    ASSERT_EQ(agent->components().size(), 3u);

    agent->setControllable(node.get());
    EXPECT_EQ(agent->node(), node.get());
    node->update(1, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "middle", "late"}));

    // Attaching to a controllable that is not a node keeps the node.
    Counter other;
    agent->setControllable(&other);
    EXPECT_EQ(agent->node(), node.get());
    agent->setControllable(nullptr);

    // The original was detached just above, yet the copy still knows the node: detaching does not
    // forget it either.
    RefPtr<Agent> copy(static_cast<Agent*>(agent->clone()));
    EXPECT_EQ(copy->components().size(), 3u);
    EXPECT_EQ(copy->node(), node.get());
    EXPECT_EQ(middle->agent(), agent.get());

    // The component links back; drop both sides so nothing leaks.
    agent->removeComponent(middle.get());
    // Removal shortens the list but leaves the component's link to the agent in place, so the loop
    // below has to include middle as well.
    EXPECT_EQ(agent->components().size(), 2u);
    EXPECT_EQ(middle->agent(), agent.get());
    for (AgentComponent* c : {late.get(), early.get(), middle.get()})
        c->setAgent(nullptr);
    agent->clearComponents();
    copy->clearComponents();
}
