/*
 * Registers state machine states, agents and agent components with the reflection system, and
 * holds the entry point that runs the whole AI group. Each function describes a class through a
 * Reflector chain. The agent's component list takes a further step that turns a plain property
 * into an editable container.
 */
#include <cstdint>

#include "quarn/ai/agents/agent.h"
#include "quarn/ai/fsm/fsmstate.h"
#include "quarn/core/controller.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registerrefptr.h"
#include "quarn/reflectors/ai/aireflectors.h"
#include "quarn/reflectors/assets/containeraccessors.h"

namespace quarn::aireflectors {

using quarn::ai::agents::Agent;
using quarn::ai::agents::AgentComponent;
using quarn::ai::agents::AgentComponentRefPtr;
using quarn::reflect::Reflector;

void reflectStateMachines()
{
    using quarn::ai::fsm::FSMState;
    // No default constructor is registered, so reflected creation needs either a 64-bit id or
    // another state to copy.
    Reflector<FSMState>("quarn::ai::fsm::FSMState")
        .base<quarn::core::RefCounted>()
        .constructor<std::uint64_t>({"id"})
        .constructor<const FSMState&>({"other"});
}

void reflectAgents()
{
    Reflector<AgentComponent>("quarn::ai::agents::AgentComponent")
        .base<quarn::core::RefCounted>()
        .method("update", &AgentComponent::update);
    quarn::reflect::registerRefPtr<AgentComponent>("quarn::ai::AgentComponentRefPtr");

    Reflector<Agent> agent("quarn::ai::agents::Agent");
    agent.base<quarn::core::Controller>()
        .constructor<>()
        .constructor<const Agent&>({"other"})
        .property("node", &Agent::node, &Agent::setNode)
        .method("update", &Agent::update);
    // Added last and apart from the chain above, so that lastProperty() below yields "components"
    // and not another property.
    agent.property("components", &Agent::components);
    quarn::assetsreflectors::makeContainer<Agent, AgentComponentRefPtr>(
        agent.lastProperty(),
        {[](Agent& owner) { return owner.components(); },
         [](Agent& owner, const AgentComponentRefPtr& c) { owner.addComponent(c.get()); },
         [](Agent& owner, const AgentComponentRefPtr& c) { owner.removeComponent(c.get()); },
         [](Agent& owner) { owner.clearComponents(); }});
}

void reflectAi()
{
    // Terms come first because the expression and rule constructors take Term pointers, and rules
    // also take expressions.
    reflectFuzzyTerms();
    reflectFuzzyExpressions();
    reflectFuzzyRules();
    reflectFuzzyChart();
    reflectStateMachines();
    reflectAgents();
}

} // namespace quarn::aireflectors
