/*
 * Applies the ground colour, transparency and speed that others set on it to the actor's material
 * and to a trail of dust particles. bindMaterial finds the uniform for the light, while update
 * looks up the depth state itself and then steers the dust. The colour arrives through
 * blendGroundSample, which smooths it over many samples.
 */
#include "apps/pebblewick/actor/actoreffectcontroller.h"

#include <cmath>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/fx/particlesystemnode.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/matrix.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

using quarn::graphics::uniforms::VectorUniform;

namespace {

// Walks from the actor's scene to its shader and gives null as soon as a link is absent, so the
// caller can simply try again later.
quarn::graphics::DepthBufferState* modelDepthState(Actor* actor)
{
    quarn::objects::Node* scene = actor ? actor->getScene() : nullptr;
    quarn::objects::Visual* visual = scene ? scene->getVisual() : nullptr;
    quarn::graphics::Material* material = visual ? visual->getMaterial() : nullptr;
    quarn::graphics::Shader* shader = material ? material->shader() : nullptr;
    if (!shader)
        return nullptr;
    return dynamic_cast<quarn::graphics::DepthBufferState*>(
        shader->getRenderState(quarn::graphics::RenderState::ID_DEPTH_BUFFER));
}

} // namespace

ActorEffectController::ActorEffectController(Actor* actor) : m_actor(actor)
{
    createEffect("scripts.particles.walkparticles", "textures.particles.walkdust");
}

ActorEffectController::~ActorEffectController() { removeEffects(); }

void ActorEffectController::createEffect(const std::string& scriptKey, const std::string& textureKey)
{
    // The old node has to leave the scene before its pointer is replaced, or its parent would go
    // on showing it.
    removeEffects();
    m_dustSystem = new quarn::physics::particlesystem::ParticleSystem;
    auto* texture = quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(textureKey);
    // Without a level or a script there is no node: the system is still
    // kept, so the dust just stays invisible.
    m_dustNode = createParticleSystemNode(m_dustSystem.get(), scriptKey, texture);
    // Read after the node is made, so that a rate set by the script's "init" is the one
    // remembered.
    m_baseRate = m_dustSystem->getOutput();
}

// Can be called repeatedly: with no node or no parent there is nothing to detach.
void ActorEffectController::removeEffects()
{
    if (m_dustNode && m_dustNode->getParent())
        m_dustNode->getParent()->removeChild(m_dustNode.get());
    m_dustNode = nullptr;
    m_dustSystem = nullptr;
}

void ActorEffectController::update(double time, double)
{
    // The fourth component carries opacity: a transparency of 0.25 is passed as 0.75.
    if (m_groundLight)
        m_groundLight->set(quarn::math::Vector(m_groundColour[0], m_groundColour[1], m_groundColour[2],
                                               1.0f - m_transparency));
    // Looked up again on each update until it is found, then kept.
    if (!m_depthState)
        m_depthState = modelDepthState(m_actor);
    // From half transparent on, the actor stops writing depth, so that it doesn't hide what is
    // drawn behind it later.
    if (m_depthState)
        m_depthState->setWritable(m_transparency < 0.5f);

    if (!m_dustSystem)
        return;
    // Slow or inactive actors raise no dust. The output is set to 0 rather than the system
    // removed, so the dust can resume at once.
    if (m_speed <= 1.0f || !m_active) {
        m_dustSystem->setOutput(0.0f);
        return;
    }
    constexpr double TWO_PI = 6.283185307179586;
    const float s1 = static_cast<float>(std::sin(TWO_PI * time));
    const float s2 = static_cast<float>(std::sin(2.0 * TWO_PI * time));
    // The rate pulses twice per unit of time between 0.25 and 0.75 of ten times the speed: at
    // speed 4 it swings between 10 and 30.
    m_dustSystem->setOutput((0.25f * s2 + 0.5f) * m_speed * 10.0f);
    m_dustSystem->setColor(
        quarn::graphics::Color(1.1f * m_groundColour[0], 1.1f * m_groundColour[1], 1.1f * m_groundColour[2]));

    quarn::objects::Node* node = m_actor ? m_actor->getNode() : nullptr;
    if (!node || !m_dustNode)
        return;
    // The dust sways sideways under the actor, a little ahead of its centre.
    const quarn::math::Matrix& world = node->matrixAbsolute();
    const quarn::math::Vector offset(0.125f * s1, -0.65f, 0.15f);
    // The axes are normalized so that a scaled node doesn't stretch the offset. The sideways part
    // swings by 0.125 to either side once per unit of time.
    const quarn::math::Vector position = world.translationVector() + world.rightVector().normalized() * offset.x +
                                         world.upVector().normalized() * offset.y +
                                         world.directionVector().normalized() * offset.z;
    m_dustNode->setTranslation(position);
}

void ActorEffectController::bindMaterial(quarn::graphics::Material* material)
{
    // Cleared first, so that a material without the uniform doesn't leave update writing to the
    // previous one. The pointer isn't owned: bind again when the material changes.
    m_groundLight = nullptr;
    quarn::graphics::Shader* shader = material ? material->shader() : nullptr;
    quarn::graphics::ShaderProgramState* programs = shader ? shader->getShaderProgramState() : nullptr;
    if (!programs)
        return;
    quarn::graphics::Uniform* uniform = programs->getVertexUniformByName("groundLight");
    if (!uniform)
        uniform = programs->getFragmentUniformByName("groundLight");
    m_groundLight = dynamic_cast<VectorUniform*>(uniform);
}

void ActorEffectController::blendGroundSample(float r, float g, float b)
{
    const float sum = r + g + b;
    if (sum < 0.75f) {
        // Nearly black samples have no usable hue, and dividing by a sum close to 0 would blow up
        // the scale.
        if (sum < 0.15f) {
            r = g = b = 0.5f;
        } else {
            // Scales the sum to 0.5 and keeps the hue: (0.1, 0.2, 0.1) has the sum 0.4, so the
            // scale is 1.25 and the result (0.125, 0.25, 0.125).
            const float scale = 1.5f / sum / 3.0f;
            r *= scale;
            g *= scale;
            b *= scale;
        }
    }
    // A running average per sample, not per unit of time: from 0, constant samples of 1 give 0.1,
    // 0.19, then 0.271.
    m_groundColour[0] = 0.9f * m_groundColour[0] + 0.1f * r;
    m_groundColour[1] = 0.9f * m_groundColour[1] + 0.1f * g;
    m_groundColour[2] = 0.9f * m_groundColour[2] + 0.1f * b;
    m_groundIntensity = 1.0f;
    m_active = true;
}

} // namespace quarn::pebblewick
