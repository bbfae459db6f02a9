#include "apps/pebblewick/actor/actoreffectcontroller.h"

#include "apps/pebblewick/actor/actor.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

using quarn::graphics::uniforms::VectorUniform;

namespace {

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
    // Walk dust ("scripts.particles.walkparticles" with the texture
    // "textures.particles.walkdust") waits for the level's particle nodes.
}

ActorEffectController::~ActorEffectController() = default;

void ActorEffectController::update(double, double)
{
    if (m_groundLight)
        m_groundLight->set(quarn::math::Vector(m_groundColour[0], m_groundColour[1], m_groundColour[2],
                                               1.0f - m_transparency));
    if (!m_depthState)
        m_depthState = modelDepthState(m_actor);
    if (m_depthState)
        m_depthState->setWritable(m_transparency < 0.5f);
    // Walk dust: not yet emitted, see the constructor.
}

void ActorEffectController::bindMaterial(quarn::graphics::Material* material)
{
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
        if (sum < 0.15f) {
            r = g = b = 0.5f;
        } else {
            const float scale = 1.5f / sum / 3.0f;
            r *= scale;
            g *= scale;
            b *= scale;
        }
    }
    m_groundColour[0] = 0.9f * m_groundColour[0] + 0.1f * r;
    m_groundColour[1] = 0.9f * m_groundColour[1] + 0.1f * g;
    m_groundColour[2] = 0.9f * m_groundColour[2] + 0.1f * b;
    m_groundIntensity = 1.0f;
    m_active = true;
}

} // namespace quarn::pebblewick
