/*
 * Sets up a stage's main pass with a directional light, an input binding set and its clear
 * settings, and creates the multi-pass renderer lazily, so that its mere existence shows that
 * someone asked for it.
 */
#include "apps/pebblewick/renderer/levelrenderpass.h"

#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::renderer {

LevelRenderPass::LevelRenderPass()
    : m_diffuseLight(new quarn::objects::Light()), m_inputBindingSet(new quarn::input::InputBindingSet())
{
    m_diffuseLight->setType(quarn::objects::Light::DIRECTIONAL);
    m_diffuseLight->setTranslationXYZ(100.0f, 1000.0f, 100.0f);
    // The small x and z parts keep the direction (0.1, -1, 0.1) from being parallel to the up
    // vector, for which a look-at rotation has no defined sideways axis.
    m_diffuseLight->setRotation(quarn::math::Quaternion::lookAtQuaternion(quarn::math::Vector(0.0f, 0.0f, 0.0f),
                                                                          quarn::math::Vector(0.1f, -1.0f, 0.1f),
                                                                          quarn::math::Vector(0.0f, 1.0f, 0.0f)));
    setName("LevelRenderPass");
    setClearColor(quarn::graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
    setClearFlags(0);
}

LevelRenderPass::~LevelRenderPass() = default;

quarn::render::MultiPassRenderer* LevelRenderPass::getMultiPassRenderer()
{
    if (!m_multiPassRenderer)
        m_multiPassRenderer = std::make_unique<quarn::render::MultiPassRenderer>();
    return m_multiPassRenderer.get();
}

} // namespace quarn::pebblewick::renderer
