#include "apps/pebblewick/model/performator.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/fx/stonedeleteparticles.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/fragmentedcrystal.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/logger.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletspace.h"

namespace quarn::pebblewick {

namespace {

WorldModel* currentWorld(WorldModel* fallback)
{
    LevelServices* level = LevelServices::current();
    WorldModel* world = level ? level->getWorldModel() : nullptr;
    return world ? world : fallback;
}

// Bullet's wake-up of one object: active again unless its deactivation or
// simulation is switched off, with its sleep timer restarted.
void wake(btCollisionObject& object)
{
    if (object.isStaticOrKinematicObject())
        return;
    object.setActivationState(ACTIVE_TAG);
    object.setDeactivationTime(0.0f);
}

} // namespace

Performator::Performator(quarn::physics::Space* space, WorldModel* worldModel)
    : m_space(space), m_worldModel(worldModel)
{
    if (auto* bullet = dynamic_cast<quarn::bullet::BulletSpace*>(m_space))
        bullet->addProfiler(&m_islandProfiler);
}

Performator::~Performator()
{
    if (auto* bullet = dynamic_cast<quarn::bullet::BulletSpace*>(m_space))
        bullet->removeProfiler(&m_islandProfiler);
}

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

int Performator::islandTag(const quarn::physics::Body* body)
{
    auto* bullet = dynamic_cast<const quarn::bullet::BulletBody*>(body);
    btCollisionObject* object = bullet ? bullet->collisionObject() : nullptr;
    return object ? object->getIslandTag() : -1;
}

// ---- the island limit ----

void Performator::step()
{
    WorldModel* world = currentWorld(m_worldModel);
    if (!world)
        return;
    for (Entity* entity : world->getEntitiesOfType(Crystal::IDENTIFIER)) {
        auto* crystal = static_cast<Crystal*>(entity);
        if (crystal->getBodyBehavior() != Entity::BO_DYNAMIC || !crystal->isEnabled() || !crystal->isPerformatable())
            continue;
        const int island = islandTag(crystal->getBody());
        if (island < 0)
            continue;
        if (m_islandBuckets.size() <= std::size_t(island))
            m_islandBuckets.resize(std::size_t(island) + 1);
        m_islandBuckets[std::size_t(island)].push_back(crystal);
    }
    // Every bucket is emptied, crowded or not: a crystal left in one would
    // be a dangling pointer once it leaves the world.
    for (std::vector<Crystal*>& bucket : m_islandBuckets) {
        if (bucket.size() > std::size_t(std::max(m_maxIslandSize, 0)))
            limitIsland(bucket);
        bucket.clear();
    }
}

void Performator::limitIsland(std::vector<Crystal*>& bucket)
{
    std::stable_sort(bucket.begin(), bucket.end(),
                     [](const Crystal* a, const Crystal* b) { return a->getMass() > b->getMass(); });
    while (bucket.size() > std::size_t(std::max(m_maxIslandSize, 0))) {
        const CrystalRefPtr crystal(bucket.back());
        bucket.pop_back();
        quarn::math::Vector at(0.0f, 0.0f, 0.0f, 1.0f);
        if (quarn::objects::Node* node = crystal->getNode())
            at = node->matrixAbsolute().translationVector();
        playSoundAt("sounds.stones.delete", at);
        QUARN_LOG(LOG_DEBUG) << "Remove entity: '" << crystal->getName() << "'" << std::endl;
        WorldModel* world = crystal->getWorldModel() ? crystal->getWorldModel() : currentWorld(m_worldModel);
        if (world)
            world->getPerformator().destroyCrystal(crystal.get());
    }
}

// ---- destruction ----

void Performator::destroyCrystal(Crystal* crystal)
{
    if (!crystal)
        return;
    const CrystalRefPtr held(crystal);
    // Bullet numbers islands from 0; -1 is no island.
    const int island = islandTag(crystal->getBody());
    if (island >= 0)
        if (auto* bullet = dynamic_cast<quarn::bullet::BulletSpace*>(crystal->getBody()->getSpace()))
            bullet->activateBodiesWithTag(island);
    if (m_worldModel &&
        m_worldModel->getEntitiesOfType(FragmentedCrystal::IDENTIFIER).size() <
            std::size_t(std::max(m_maxFramentationOperations, 0)))
        fragment(crystal);
    wakeAround(*crystal);
    spawnStoneDeleteParticles(crystal->getNode());
    if (WorldModel* world = crystal->getWorldModel())
        world->removeEntity(crystal);
}

void Performator::wakeAround(Crystal& crystal)
{
    quarn::objects::Node* node = crystal.getNode();
    quarn::physics::Space* space = m_worldModel ? m_worldModel->getPhysicsSpace() : m_space;
    if (!node || !space)
        return;
    quarn::math::Vector center;
    const float radius = node->getBoundingSphere(center);
    quarn::physics::Space::CollisionCallback found;
    space->sphereTest(found, center, radius);
    for (const auto& result : found.results()) {
        auto* bullet = dynamic_cast<quarn::bullet::BulletBody*>(result.body);
        if (btCollisionObject* object = bullet ? bullet->collisionObject() : nullptr)
            wake(*object);
    }
}

} // namespace quarn::pebblewick
