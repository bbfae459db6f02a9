/*
 * Spawns two particle bursts at a deleted stone's place, both sized by its bounding sphere and
 * coloured from one texture sample. spawnStoneDeleteParticles gathers centre, radius and colour
 * first, then passes them to burst, once for the chips and once for the dust. burst builds a
 * particle system of its own on each call and leaves its end to two scheduled calls, so no state
 * is kept here.
 */
#include "apps/pebblewick/fx/stonedeleteparticles.h"

#include "apps/pebblewick/fx/effectsrandom.h"
#include "apps/pebblewick/fx/particlesystemnode.h"
#include "apps/pebblewick/fx/pixelsampler.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/color.h"
#include "quarn/math/vector.h"
#include "quarn/objects/node.h"
#include "quarn/physics/particlesystem/emitter.h"
#include "quarn/physics/particlesystem/particlesystem.h"

namespace quarn::pebblewick {

namespace {

using quarn::physics::particlesystem::ParticleSystem;
using quarn::physics::particlesystem::ParticleSystemRefPtr;

// One burst: the script sets the system up, then its size follows the
// stone; it stops emitting at half its lifetime and goes a second after
// the last particle can have died.
void burst(const char* script, const char* textureKey, float radius, float scaleMin, float scaleMax,
           const quarn::graphics::Color& color, const quarn::math::Vector& center)
{
    ParticleSystemRefPtr system(new ParticleSystem);
    auto* texture = quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(textureKey);
    quarn::objects::NodeRefPtr node = createParticleSystemNode(system.get(), script, texture);
    if (!node)
        return;
    // An emitter of another kind, or none, is left as it was set up; only a point emitter takes
    // the radius.
    if (auto* emitter = dynamic_cast<quarn::physics::particlesystem::PointEmitter*>(system->getEmitter()))
        emitter->setRadius(radius);
    system->setScale(scaleMin, scaleMax);
    system->setColor(color);
    node->setTranslationXYZ(center.x, center.y, center.z);
    const double lifetime = system->getLifetime();
    // With a lifetime of 2 s, emission stops after 1 s and the node goes after 3 s.
    scheduleParticleSystemStop(system.get(), lifetime * 0.5);
    scheduleParticleSystemRemoval(node.get(), lifetime + 1.0);
}

} // namespace

void spawnStoneDeleteParticles(quarn::objects::Node* stoneNode)
{
    LevelServices* level = LevelServices::current();
    if (!level) {
        QUARN_LOG(LOG_WARNING) << "Stone-delete particles skipped: no current level" << std::endl;
        return;
    }
    quarn::math::Vector center(0.0f, 0.0f, 0.0f, 1.0f);
    float radius = 0.0f;
    if (stoneNode)
        radius = stoneNode->getBoundingSphere(center);

    quarn::graphics::Color color(0.0f, 0.0f, 0.0f, 1.0f);
    // Both numbers are drawn before the stone is tested, so the generator moves on by two even
    // when nothing is sampled.
    const float first = static_cast<float>(effectsRandom().next());
    const float second = static_cast<float>(effectsRandom().next());
    if (stoneNode)
        if (PixelSampler* sampler = level->getPixelSampler())
            sampler->sampleNode(stoneNode, second, first, color);

    // A radius of 2 gives chips scaled 0.08 to 0.14 and dust scaled 1 to 2.
    burst("scripts.particles.deletecrystalstone", "textures.particles.ghormstone", radius, radius * 0.04f,
          radius * 0.07f, color, center);

    const quarn::graphics::Color dust(color.r + 0.2f, color.g + 0.2f, color.b + 0.2f, 0.3f);
    burst("scripts.particles.deletecrystaldust", "textures.particles.impactdust", radius, radius * 0.5f, radius,
          dust, center);
}

} // namespace quarn::pebblewick
