/*
 * Drives the player's own effects on top of those of ActorEffectController. The constructor builds
 * one particle system per effect and remembers the output each came with; starting or stopping a
 * cut switches all but the flur between that rate and zero. The laser's uniforms and visuals exist
 * only after bindMaterial, and update skips whatever is still null. Each update fades the player,
 * moves the laser's origin, flickers its light, advances the ring and glow times and places the
 * flur, with m_cutEffectsRunning deciding whether the laser shines.
 */
#include "apps/pebblewick/pellix/controllers/effectcontroller.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/fx/effectsrandom.h"
#include "apps/pebblewick/fx/particlesystemnode.h"
#include "apps/pebblewick/materials/laserdonutmaterial.h"
#include "apps/pebblewick/materials/laserdonuttimeuniform.h"
#include "apps/pebblewick/materials/laseremissionmaterial.h"
#include "apps/pebblewick/materials/pellixmaterial.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/timeuniform.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/camera.h"
#include "quarn/physics/charactercontroller.h"
#include "quarn/objects/sphere.h"
#include "quarn/visuals/torus.h"

namespace quarn::pebblewick::pellix::controllers {

using quarn::graphics::uniforms::VectorUniform;
using quarn::math::Vector;

// Named, so that the other controllers' helpers in a unity batch never
// meet these.
namespace effectcontrollerlocal {
namespace {

// Both members are resource names. A table with fewer rows than EFFECT_COUNT would still compile
// and leave null names at its end, so a new effect needs its row here at the same position as in
// the enum.
struct EffectSource
{
    const char* script;
    const char* texture;
};

// In the order of EffectController::Effect.
const EffectSource EFFECT_SOURCES[EffectController::EFFECT_COUNT] = {
    {"scripts.particles.flurparticles", "textures.particles.item"},
    {"scripts.particles.cutlineglow1", "textures.particles.nahtgross"},
    {"scripts.particles.cutlineglow2", "textures.particles.nahtklein"},
    {"scripts.particles.cutlineblistering", "textures.particles.blister"},
    {"scripts.particles.cutline", "textures.particles.cutline"},
    {"scripts.particles.cutlineglow3", "textures.particles.punkt"},
    {"scripts.particles.cutdust", "textures.particles.splinterdust"},
    {"scripts.particles.cutstones", "textures.particles.smallstone"},
};

// The share of the remaining way to its target that the fade covers, per second.
constexpr float TRANSPARENCY_RATE = 5.0f;
// Used while the player's current state is not a PellixState and so gives no limit of its own.
constexpr float DEFAULT_OCCLUSION_LIMIT = 0.9f;
// Steps no longer than this leave the laser's flicker and the ring and glow times as they are, so
// the picture holds still while time stands.
constexpr double FLICKER_MINIMUM_STEP = 0.00001;

// A uniform of the material's programs by name, vertex side first.
VectorUniform* materialVector(quarn::graphics::Material* material, const char* name)
{
    // A PellixMaterial hands out these two uniforms through its own getters; any other name or
    // material goes through the shader programs below.
    if (auto* pellix = dynamic_cast<materials::PellixMaterial*>(material)) {
        const std::string wanted(name);
        if (wanted == "cameraPosition")
            return pellix->getCameraPosition();
        if (wanted == "laserIntensity")
            return pellix->getLaserIntensity();
    }
    quarn::graphics::Shader* shader = material ? material->shader() : nullptr;
    quarn::graphics::ShaderProgramState* programs = shader ? shader->getShaderProgramState() : nullptr;
    if (!programs)
        return nullptr;
    quarn::graphics::Uniform* uniform = programs->getVertexUniformByName(name);
    if (!uniform)
        uniform = programs->getFragmentUniformByName(name);
    // A uniform of this name but of another type gives null, just like a missing one, so callers
    // have one case to test.
    return dynamic_cast<VectorUniform*>(uniform);
}

// Laser visuals lie in the laser's plane: turned a quarter about -x.
void layFlat(quarn::objects::Node& node)
{
    node.setRotation(quarn::math::Quaternion(Vector(1.0f, 0.0f, 0.0f), -1.5707964f));
}

// Where the claw holds the laser, in the player's frame; the scene's own
// place while the player's animation is not there.
Vector clawPosition(Pellix& player)
{
    // The animation is asked each time, so the laser's origin follows the claw as it moves.
    if (AnimationController* animation = player.getPellixAnimationController())
        return animation->clawPosition();
    quarn::objects::Node* scene = player.getScene();
    return scene ? scene->getTranslation() : Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

} // namespace
} // namespace effectcontrollerlocal

namespace ecl = effectcontrollerlocal;

EffectController::EffectController(Pellix* player) : ActorEffectController(player), m_player(player)
{
    quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        ParticleEffect& effect = m_effects[std::size_t(i)];
        effect.system = new quarn::physics::particlesystem::ParticleSystem;
        auto* texture = resources.getResourceAs<quarn::graphics::Texture>(ecl::EFFECT_SOURCES[i].texture);
        effect.node = createParticleSystemNode(effect.system.get(), ecl::EFFECT_SOURCES[i].script, texture);
        // Read after the node was created from the effect's script and before setCutRates below
        // changes any output; this is the rate that a starting cut restores.
        effect.baseRate = effect.system->getOutput();
    }
    // The cut effects begin silent, while the flur keeps the output it was created with.
    setCutRates(false);
}

EffectController::~EffectController()
{
    // The nodes hang under parents that can outlive this controller, so they are taken out of the
    // scene here; releasing our own references would not detach them.
    removeParticleEffects();
    stopSlideSound();
    if (m_laserVisuals && m_laserVisuals->getParent())
        m_laserVisuals->getParent()->removeChild(m_laserVisuals.get());
}

void EffectController::removeParticleEffects()
{
    for (ParticleEffect& effect : m_effects) {
        if (effect.node && effect.node->getParent())
            effect.node->getParent()->removeChild(effect.node.get());
        // From here on the getters return null for the effect, and setCutRates skips it because
        // its system is gone.
        effect.node = nullptr;
        effect.system = nullptr;
    }
}

quarn::physics::particlesystem::ParticleSystem* EffectController::getEffectSystem(int effect) const
{
    // Any int may be passed: an index outside the table gives null, and so does an effect that was
    // removed.
    return effect >= 0 && effect < EFFECT_COUNT ? m_effects[std::size_t(effect)].system.get() : nullptr;
}

quarn::objects::Node* EffectController::getEffectNode(int effect) const
{
    return effect >= 0 && effect < EFFECT_COUNT ? m_effects[std::size_t(effect)].node.get() : nullptr;
}

float EffectController::getEffectBaseRate(int effect) const
{
    return effect >= 0 && effect < EFFECT_COUNT ? m_effects[std::size_t(effect)].baseRate : 0.0f;
}

materials::LaserDonutTimeUniform* EffectController::getRingTime(int ring) const
{
    return ring >= 0 && ring < RING_COUNT ? m_ringTimes[std::size_t(ring)] : nullptr;
}

void EffectController::bindMaterial(quarn::graphics::Material* material)
{
    ActorEffectController::bindMaterial(material);
    // Both uniforms are fetched before createLaserVisuals, which hands m_laserIntensity to the
    // glow's material. In the other order the glow would be tied to the uniform of the material
    // bound before.
    m_laserOrigin = ecl::materialVector(material, "cameraPosition");
    m_laserIntensity = ecl::materialVector(material, "laserIntensity");
    createLaserVisuals();
}

void EffectController::createLaserVisuals()
{
    // Each binding builds new visuals, so the old node must leave its parent first or both sets
    // would be drawn. The new node is not attached here; whoever shows it has to add it to the
    // scene again.
    if (m_laserVisuals && m_laserVisuals->getParent())
        m_laserVisuals->getParent()->removeChild(m_laserVisuals.get());
    m_laserVisuals = new quarn::objects::Node;
    m_laserVisuals->setName("laservisuals");
    for (int i = 0; i < RING_COUNT; ++i) {
        quarn::core::RefPtr<quarn::visuals::Torus> torus = new quarn::visuals::Torus;
        torus->setMinorRadius(0.05f);
        quarn::core::RefPtr<materials::LaserDonutMaterial> material = new materials::LaserDonutMaterial(i);
        torus->setMaterial(material.get());
        // Kept as a plain pointer beside the material that supplies it. It is replaced in the same
        // call that drops the old visuals, so the array always belongs to the current rings.
        m_ringTimes[std::size_t(i)] = material->getTimeUniform();
        quarn::objects::NodeRefPtr ring = new quarn::objects::Node;
        ring->setVisual(torus.get());
        ecl::layFlat(*ring);
        m_laserVisuals->addChild(ring.get());
    }
    quarn::core::RefPtr<quarn::objects::Sphere> sphere = new quarn::objects::Sphere(0.1f, 16);
    // The glow shares the intensity uniform with the player's material, so one set() in update
    // flickers both.
    quarn::core::RefPtr<materials::LaserEmissionMaterial> emission =
        new materials::LaserEmissionMaterial(m_laserIntensity);
    sphere->setMaterial(emission.get());
    m_emissionTime = emission->getTimeUniform();
    quarn::objects::NodeRefPtr glow = new quarn::objects::Node;
    glow->setVisual(sphere.get());
    ecl::layFlat(*glow);
    m_laserVisuals->addChild(glow.get());
}

void EffectController::updateTransparency(double dt)
{
    float target = 0.0f;
    quarn::objects::Camera* camera = m_player ? m_player->getCamera() : nullptr;
    quarn::objects::Node* node = m_player ? m_player->getNode() : nullptr;
    if (camera && node) {
        const Vector eye = camera->translationAbsolute();
        const Vector player = node->translationAbsolute();
        const float distance = (eye - player).length();
        // Too close, or looking straight at the player from nearby.
        const Vector along = eye + camera->direction().normalized() * distance;
        if (distance <= 1.0f || (along - player).length() < 0.5f)
            target = 1.0f;
    }
    float limit = ecl::DEFAULT_OCCLUSION_LIMIT;
    if (auto* state = dynamic_cast<PellixState*>(m_player ? m_player->getCurrentState() : nullptr))
        limit = state->getOcclusionLimit();
    // A negative limit is raised to zero because std::clamp needs its lower bound not to exceed
    // the upper. With the default limit a target of 1 becomes 0.9, so the player stays faintly
    // visible.
    target = std::clamp(target, 0.0f, std::max(limit, 0.0f));

    float transparency = getTransparency();
    if (target == transparency || dt <= 0.0)
        return;
    // From 0 towards 0.9 with a step of 0.02 this adds 0.9 * 5 * 0.02 = 0.09; the next step adds
    // less, as less of the way is left.
    transparency += (target - transparency) * ecl::TRANSPARENCY_RATE * float(dt);
    // Fading back only shrinks the rest by a share each time, so the last trace is cut to exactly
    // zero; then the comparison above ends the fade.
    if (transparency < 0.00001f)
        transparency = 0.0f;
    setTransparency(transparency);
}

void EffectController::update(double time, double dt)
{
    updateTransparency(dt);
    ActorEffectController::update(time, dt);

    if (m_laserOrigin && m_player)
        m_laserOrigin->set(ecl::clawPosition(*m_player));

    if (dt > ecl::FLICKER_MINIMUM_STEP) {
        if (m_laserIntensity) {
            // A draw of 0.4 gives 0.25 + 0.75 * 0.4 = 0.55, so a running laser flickers but does
            // not go dark. Without a cut the light is set to zero.
            const float r = m_cutEffectsRunning ? float(0.25 + 0.75 * effectsRandom().next()) : 0.0f;
            m_laserIntensity->set(Vector(r, 0.0f, 0.0f, 1.0f));
        }
        for (materials::LaserDonutTimeUniform* ring : m_ringTimes)
            if (ring)
                ring->update(time, dt);
        if (m_emissionTime)
            m_emissionTime->update(time, dt);
    }

    // The flur runs where the player will be a second from now: its walk
    // over the ground and its rise or fall, which the character's velocity
    // alone holds.
    quarn::objects::Node* flur = m_effects[EFFECT_FLUR].node.get();
    quarn::physics::CharacterController* character = m_player ? m_player->getCharacterController() : nullptr;
    if (flur && character) {
        const Vector planar = character->planarMovement();
        const Vector& vertical = character->getVelocity();
        const Vector& at = character->getPosition();
        // With the character at x 3, a planar movement of 2 and a vertical velocity without x, the
        // flur goes to x 5.
        flur->setTranslationXYZ(at.x + planar.x + vertical.x, at.y + planar.y + vertical.y,
                                at.z + planar.z + vertical.z);
    }
}

void EffectController::placeCutEffects(const Vector& point, const quarn::graphics::Color& colour, const Vector& offset,
                                       const Vector& direction)
{
    // The angle to the x axis does not tell up from down, so a direction with negative y takes the
    // negative angle: (0, -1, 0) gets the opposite of what (0, 1, 0) gets.
    float angle = Vector(1.0f, 0.0f, 0.0f).angle(direction);
    if (direction.y < 0.0f)
        angle = -angle;
    for (int glow : {EFFECT_GLOW1, EFFECT_GLOW2}) {
        ParticleEffect& effect = m_effects[std::size_t(glow)];
        // The two glows turn with the cut, within 0.15 to either side of its angle, and are the
        // only ones moved by the offset. The effects in the loop below sit on the point itself and
        // take the colour instead.
        effect.system->setRotation(angle - 0.15f, angle + 0.15f);
        if (effect.node)
            effect.node->setTranslation(point + offset);
    }
    for (int other : {EFFECT_BLISTERING, EFFECT_CUTLINE, EFFECT_GLOW3, EFFECT_CUTDUST, EFFECT_CUTSTONES}) {
        ParticleEffect& effect = m_effects[std::size_t(other)];
        effect.system->setColor(colour);
        if (effect.node)
            effect.node->setTranslation(point);
    }
}

void EffectController::setCutRates(bool running)
{
    // Starts behind the flur, which is not part of the cut and keeps its output throughout.
    for (int i = EFFECT_FLUR + 1; i < EFFECT_COUNT; ++i) {
        ParticleEffect& effect = m_effects[std::size_t(i)];
        if (effect.system)
            effect.system->setOutput(running ? effect.baseRate : 0.0f);
    }
}

void EffectController::startCutEffects()
{
    // The rings run from their start once per laser start, not per call.
    if (!m_cutEffectsRunning)
        for (materials::LaserDonutTimeUniform* ring : m_ringTimes)
            if (ring)
                ring->restart();
    // Set only after the test above, which needs the former value to tell a new start from a
    // repeated call. It also lets update light the laser.
    m_cutEffectsRunning = true;
    setCutRates(true);
}

void EffectController::stopCutEffects()
{
    // The light itself goes out in the next update whose step is long enough to flicker.
    m_cutEffectsRunning = false;
    setCutRates(false);
}

void EffectController::startSlideSound()
{
    // Holding a controller means the loop is already playing, so repeated calls while sliding do
    // not stack sounds.
    if (m_slideSound)
        return;
    soundsystem::SoundSystem* sounds = soundsystem::SoundSystem::current();
    if (!sounds)
        return;
    const std::string& configuration = m_player ? m_player->getSoundConfiguration() : std::string();
    // A configuration named stone, for example, would give sounds.stone.slide.
    const std::string key =
        configuration.empty() ? std::string("sounds.pellix.slide") : "sounds." + configuration + ".slide";
    // If no controller comes back, the member stays null and the next call tries again.
    m_slideSound = sounds->createController(key, soundsystem::SoundSystem::SLOT_SFX);
    if (!m_slideSound)
        return;
    m_slideSound->play(0.0f);
    m_slideSound->setNode(m_player ? m_player->getNode() : nullptr);
}

void EffectController::stopSlideSound()
{
    if (!m_slideSound)
        return;
    m_slideSound->stop();
    // Dropping the controller is what allows startSlideSound to create a new one.
    m_slideSound = nullptr;
}

} // namespace quarn::pebblewick::pellix::controllers
