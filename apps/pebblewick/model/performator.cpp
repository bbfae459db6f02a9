/*
 * Holds the performator's tuning values and its list of dynamic crystals, marking the list as
 * changed whenever one joins or leaves.
 */
#include "apps/pebblewick/model/performator.h"

#include <algorithm>

#include "apps/pebblewick/settings/settingsregistry.h"

namespace quarn::pebblewick {

Performator::Performator(quarn::physics::Space* space, WorldModel* worldModel)
    : m_space(space), m_worldModel(worldModel)
{
}

// The values are copied, so a later change in the registry shows only after another call, which
// also overwrites what the setters put in.
void Performator::readSettings(const settings::SettingsRegistry& registry)
{
    m_active = registry.getBoolValue("game.performator.active");
    m_maxIslandSize = registry.getIntValue("game.performator.maxIslandSize");
    m_minWeight = registry.getFloatValue("game.performator.minWeight");
    m_crushVelocity = registry.getFloatValue("game.performator.crushVelocity");
    m_crushMassRatio = registry.getFloatValue("game.performator.crushMassRatio");
    m_framentationCount = registry.getIntValue("game.performator.framentationCount");
    m_minFramentationMass = registry.getFloatValue("game.performator.minFramentationMass");
    m_maxFramentationOperations = registry.getIntValue("game.performator.maxFramentationOperations");
}

// The list holds plain pointers, so a crystal must be removed before it is deleted. Duplicates are
// not filtered: one added twice needs two removals.
void Performator::addDynamicCrystal(Entity* crystal)
{
    m_dynamicCrystals.push_back(crystal);
    m_crystalsChanged = true;
}

bool Performator::removeDynamicCrystal(Entity* crystal)
{
    auto found = std::find(m_dynamicCrystals.begin(), m_dynamicCrystals.end(), crystal);
    if (found == m_dynamicCrystals.end())
        return false;
    m_dynamicCrystals.erase(found);
    m_crystalsChanged = true;
    return true;
}

} // namespace quarn::pebblewick
