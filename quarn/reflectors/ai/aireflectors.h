#pragma once

// The registrations of fuzzy logic, state machines and agents, in the order
// the start-up list runs them ("ai" line).
namespace quarn::aireflectors {

void reflectFuzzyTerms();
void reflectFuzzyExpressions();
void reflectFuzzyRules();
void reflectFuzzyChart();
void reflectStateMachines();
void reflectAgents();

// All of the above, in order.
void reflectAi();

} // namespace quarn::aireflectors
