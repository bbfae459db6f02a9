#pragma once

#include <ostream>
#include <vector>

#include "quarn/core/controller.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"

namespace quarn::objects {
class Node;
}

namespace quarn::ai::agents {

class Agent;

// A part of an agent's behaviour; concrete components order themselves.
class AgentComponent : public quarn::core::RefCounted, public quarn::core::Updateable
{
public:
    ~AgentComponent() override;

    // Negative when this component runs before the other one.
    virtual int compare(const AgentComponent* other) const = 0;
    // Declared here so that scripts reach it through the component's type.
    void update(double time, double deltaTime) override = 0;

    Agent* agent() const;
    void setAgent(Agent* agent);

private:
    quarn::core::RefPtr<Agent> m_agent;
};

using AgentComponentRefPtr = quarn::core::RefPtr<AgentComponent>;

// A controller that runs its components, in their order, on the node it is
// attached to.
class Agent : public quarn::core::Controller
{
public:
    using ComponentList = std::vector<AgentComponentRefPtr>;

    Agent();
    // Shares the components (which keep their link to this agent's source)
    // and the node.
    Agent(const Agent& other);
    ~Agent() override;

    void evaluate(double, double) override {}
    Controller* clone() const override { return new Agent(*this); }
    virtual std::ostream& dump(std::ostream& out) const { return out << "Agent\n"; }

    // Runs every component in list order; the agent's own controllers are
    // not run.
    void update(double time, double deltaTime) override;

    // Appends, re-sorts and links the component to this agent; null is ignored.
    void addComponent(AgentComponent* component);
    void removeComponent(AgentComponent* component);
    void clearComponents() { m_components.clear(); }
    const ComponentList& components() const { return m_components; }

    quarn::objects::Node* node() const;
    void setNode(quarn::objects::Node* node);

protected:
    void controllableChanged(quarn::core::Controllable* controllable) override;

private:
    ComponentList m_components;
    quarn::core::RefPtr<quarn::objects::Node> m_node;
};

using AgentRefPtr = quarn::core::RefPtr<Agent>;

} // namespace quarn::ai::agents

namespace quarn::ai {
using AgentComponentRefPtr = agents::AgentComponentRefPtr;
}
