/*
 * Adds a new creature to the world at regular intervals while fewer than a set number of its own
 * are alive. update counts the time and calls spawnDottie, which first drops creatures that have
 * left the world from m_spawned and then compares the count with the limit.
 */
#include "apps/pebblewick/dottie/dottiespawn.h"

#include <algorithm>

#include "apps/pebblewick/dottie/dottie.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/settings/settingsregistry.h"

namespace quarn::pebblewick::dottie {

using quarn::math::Vector;

DottieSpawn::DottieSpawn()
{
    // As a trigger it would get no updates, and so never spawn.
    setUpdateBehaviour(UB_UPDATE);
}

DottieSpawn::DottieSpawn(const DottieSpawn& other) : Trigger(other), m_spawnInterval(other.m_spawnInterval)
{
    setUpdateBehaviour(UB_UPDATE);
}

void DottieSpawn::update(double, double dt)
{
    m_spawnTimer += dt;
    // With interval 2 and steps of 0.5 this fires at 2.5, not at 2. The timer restarts even if
    // nothing was spawned, so a full world means waiting another whole interval.
    if (m_spawnInterval < m_spawnTimer) {
        spawnDottie();
        m_spawnTimer = 0.0;
    }
}

void DottieSpawn::removeFromWorld(LevelServices* stage)
{
    m_spawned.clear();
    Trigger::removeFromWorld(stage);
}

int DottieSpawn::maxAlive()
{
    const int value = kernel::Settings::registryMutable().getIntValue("dottie.spawn.maxalive");
    // Zero or a negative setting selects the default, so spawning cannot be switched off this way.
    return value > 0 ? value : DEFAULT_MAX_ALIVE;
}

int DottieSpawn::aliveCount()
{
    m_spawned.erase(std::remove_if(m_spawned.begin(), m_spawned.end(),
                                   [](const EntityRefPtr& creature) { return !creature->getWorldModel(); }),
                    m_spawned.end());
    return int(m_spawned.size());
}

bool DottieSpawn::spawnDottie()
{
    WorldModel* world = getWorldModel();
    if (!world || aliveCount() >= maxAlive())
        return false;
    DottieRefPtr creature = new Dottie;
    creature->setRange(5.0f);
    creature->setCantCutText("Can't cut this cute creature! It's too brutal!");
    creature->setEntityScript("dottiewaypoints.lua");
    creature->setScale(0.75f);
    Vector origin(0.0f, 0.0f, 0.0f, 1.0f);
    if (quarn::objects::Node* node = getNode())
        origin = node->translationAbsolute();
    // Must be set before addEntity, because the creature's addToWorld places its body there.
    creature->setResetPosition(Vector(origin.x, origin.y, origin.z, 1.0f));
    if (!world->addEntity(creature.get()))
        return false;
    m_spawned.emplace_back(creature.get());
    return true;
}

} // namespace quarn::pebblewick::dottie
