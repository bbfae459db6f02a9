#include "apps/pebblewick/scenario/scenario.h"

#include "apps/pebblewick/scenario/scenarioactor.h"
#include "quarn/math/vector.h"

// The director's side of the actors: the default speakers and the roster.
namespace quarn::pebblewick {

void Scenario::registerDefaultActors()
{
    if (!m_level)
        return;
    WorldModel* world = m_level->getDirectorWorld();
    registerActor(new ScenarioActor("pellix", world, quarn::math::Vector(0.0f, 0.25f, 0.0f)));
    registerActor(new ScenarioActor("radio", world, quarn::math::Vector(-0.15f, -0.05f, -0.2f)));
    if (m_level->hasAntagonist())
        registerActor(new ScenarioActor("ghorm", world, quarn::math::Vector(0.0f, 0.0f, 0.0f)));
    if (m_level->hasEntityNamed("dottie"))
        registerActor(new ScenarioActor("dottie", world, quarn::math::Vector(0.0f, 0.0f, 0.0f)));
}

void Scenario::registerActor(ScenarioActor* actor)
{
    // Held at once, so that an actor refused for its taken name is freed.
    const quarn::core::RefPtr<ScenarioActor> held(actor);
    if (actor)
        m_actors.emplace(actor->getName(), held);
}

ScenarioActor* Scenario::getActor(const std::string& name) const
{
    auto found = m_actors.find(name);
    return found == m_actors.end() ? nullptr : found->second.get();
}

} // namespace quarn::pebblewick
