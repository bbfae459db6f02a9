/*
 * Keeps an agent's components in the order given by their compare() and updates them in that
 * order. Adding a component also points it back at its agent. The node an agent works on is set
 * directly or taken over when its controllable changes.
 */
#include "quarn/ai/agents/agent.h"

#include <algorithm>

#include "quarn/objects/node.h"

namespace quarn::ai::agents {

AgentComponent::~AgentComponent() = default;

Agent* AgentComponent::agent() const
{
    return m_agent.get();
}

void AgentComponent::setAgent(Agent* agent)
{
    m_agent = agent;
}

Agent::Agent() = default;

// The copied list holds references, so both agents share the same component objects.
Agent::Agent(const Agent& other) : Controller(other), m_components(other.m_components), m_node(other.m_node)
{
}

Agent::~Agent() = default;

void Agent::update(double time, double deltaTime)
{
    // A copy, so that a component may change the list while it runs.
    const ComponentList components = m_components;
    // A component removed during this loop still gets its update, and one added waits for the next
    // call.
    for (const AgentComponentRefPtr& component : components)
        component->update(time, deltaTime);
}

void Agent::addComponent(AgentComponent* component)
{
    if (!component)
        return;
    m_components.emplace_back(component);
    // std::sort is not stable, so components that compare equal may run in either order.
    std::sort(
        m_components.begin(), m_components.end(),
        [](const AgentComponentRefPtr& a, const AgentComponentRefPtr& b) { return a->compare(b.get()) < 0; });
    component->setAgent(this);
}

void Agent::removeComponent(AgentComponent* component)
{
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [&](const AgentComponentRefPtr& entry) { return entry.get() == component; });
    if (it != m_components.end())
        m_components.erase(it);
}

quarn::objects::Node* Agent::node() const
{
    return m_node.get();
}

void Agent::setNode(quarn::objects::Node* node)
{
    m_node = node;
}

void Agent::controllableChanged(quarn::core::Controllable* controllable)
{
    // A controllable that is null or no Node leaves the previous node in place.
    if (auto* node = dynamic_cast<quarn::objects::Node*>(controllable))
        m_node = node;
}

} // namespace quarn::ai::agents
