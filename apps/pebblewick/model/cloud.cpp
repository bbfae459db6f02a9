/*
 * Builds the particle system of a cloud when it enters a level and takes it out again when it
 * leaves. addToWorld wraps the system's node in a carrier node, m_cloudNode, and hangs that
 * carrier under the stage's particle scene. removeFromWorld finds it again through the same
 * member, so a null m_cloudNode means that there is nothing to remove.
 */
#include "apps/pebblewick/model/cloud.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/fx/particlesystemnode.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/texture.h"
#include "quarn/physics/particlesystem/particlesystem.h"
#include "quarn/physics/particlesystem/triangleemitter.h"

namespace quarn::pebblewick {

using quarn::math::Vector;
namespace particles = quarn::physics::particlesystem;

namespace {
constexpr float PI = 3.14159265358979f;
}

Cloud::Cloud() : Entity(AB_NEVER, RB_KEEP, BO_NONE) {}

void Cloud::addToWorld(LevelServices* stage)
{
    // Cleared before the lifetime check: a copy shares its source's carrier, and a skipped cloud
    // must not remove that one later.
    m_cloudNode = nullptr;
    // The negated test also catches a lifetime that is not a number.
    if (!(m_lifetime > 0.0f) || !std::isfinite(m_lifetime)) {
        QUARN_LOG(LOG_WARNING) << "Cloud '" << getName() << "' skipped: its lifetime " << m_lifetime
                               << " is not above 0" << std::endl;
        return;
    }
    m_cloudNode = new quarn::objects::Node;
    particles::ParticleSystemRefPtr system(new particles::ParticleSystem);
    auto* texture = quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(TEXTURE);
    quarn::objects::NodeRefPtr particleNode = createParticleSystemNode(system.get(), SCRIPT, texture);

    // A negative count would wrap to an unbounded capacity.
    const std::int32_t density = std::max(m_density, 0);
    system->setMaxParticleCount(std::uint32_t(density));
    // Over one lifetime this adds up to the capacity: by default 100 / 200 = 0.5.
    system->setOutput(float(density) / m_lifetime);
    system->setEmitter(new particles::TriangleEmitter(m_visual.get()));
    system->setVelocity(m_linearVelocity);
    system->setVelocityRange(Vector(m_linearVelocity.x * 0.5f, m_linearVelocity.y * 0.5f, m_linearVelocity.z * 0.5f, 1.0f));
    system->setGravity(Vector(0.0f, 0.0f, 0.0f, 1.0f));
    system->setLifetime(m_lifetime);
    system->setRotation(-PI, PI);
    system->setRotationSpeed(m_angularVelocity);
    system->setAlphaInFading(true);
    system->setAlphaOutFading(true);
    system->setScale(m_scale, 1.5f * m_scale);
    // Filled before it is first drawn.
    system->emitParticles(m_lifetime / 2.0f);

    if (particleNode)
        m_cloudNode->addChild(particleNode.get());
    if (quarn::objects::Node* scene = stage ? stage->getParticleScene() : nullptr)
        scene->addChild(m_cloudNode.get());
}

void Cloud::removeFromWorld(LevelServices* stage)
{
    if (!m_cloudNode)
        return;
    // Without a stage or particle scene the carrier is taken from whatever parent it has.
    quarn::objects::Node* scene = stage ? stage->getParticleScene() : nullptr;
    if (scene)
        scene->removeChild(m_cloudNode.get());
    else if (quarn::objects::Node* parent = m_cloudNode->getParent())
        parent->removeChild(m_cloudNode.get());
    m_cloudNode = nullptr;
}

} // namespace quarn::pebblewick
