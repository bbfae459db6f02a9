/*
 * Turns the designer's texture and script keys into a running effect when the entity enters a
 * world, and takes its node out of the particle scene when it leaves.
 */
#include "apps/pebblewick/model/particlesystem.h"

#include "apps/pebblewick/fx/particlesystemnode.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/texture.h"

namespace quarn::pebblewick {

ParticleSystem::ParticleSystem() : Entity(AB_AUTOMATIC, RB_KEEP, BO_NONE) { setUpdateBehaviour(UB_NOUPDATES); }

void ParticleSystem::addToWorld(LevelServices*)
{
    m_particleSystem = new quarn::physics::particlesystem::ParticleSystem;
    auto* texture = quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(m_texture);
    // Null, logged there, when the script cannot set the effect up.
    quarn::objects::NodeRefPtr node = createParticleSystemNode(m_particleSystem.get(), m_initScript, texture);
    if (node)
        node->setTranslation(m_position);
    // After a failed setup this stores null, so removeFromWorld finds no node to take out.
    setNode(node.get());
}

void ParticleSystem::removeFromWorld(LevelServices* stage)
{
    quarn::objects::Node* node = getNode();
    quarn::objects::Node* scene = stage ? stage->getParticleScene() : nullptr;
    // The entity still keeps its node and engine system.
    if (node && scene)
        scene->removeChild(node);
}

} // namespace quarn::pebblewick
