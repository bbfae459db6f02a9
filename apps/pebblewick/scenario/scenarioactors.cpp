#include "apps/pebblewick/scenario/scenario.h"

// The director's side of the actors: the default speakers and the roster.
namespace quarn::pebblewick {

void Scenario::registerDefaultActors() {}

void Scenario::registerActor(ScenarioActor*) {}

ScenarioActor* Scenario::getActor(const std::string&) const { return nullptr; }

} // namespace quarn::pebblewick
