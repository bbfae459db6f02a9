/*
 * Builds the texture, alpha-test and depth states from three fields that the setters guard. A
 * setter returns early when its value is unchanged and otherwise only marks the material dirty, so
 * a new value reaches the shader when buildShader runs again. Clones share the texture with their
 * source.
 */
#include "quarn/modules/fx/alphatransitionmaterial.h"

#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::fx {

using quarn::graphics::AlphaTestState;

AlphaTransitionMaterial::AlphaTransitionMaterial(const AlphaTransitionMaterial& other)
    : Material(other), m_threshold(other.m_threshold), m_below(other.m_below), m_texture(other.m_texture)
{
}

AlphaTransitionMaterial::~AlphaTransitionMaterial() = default;

AlphaTransitionMaterial* AlphaTransitionMaterial::clone()
{
    return new AlphaTransitionMaterial(*this);
}

void AlphaTransitionMaterial::buildShader(quarn::graphics::Shader& shader)
{
    quarn::graphics::TextureState* textures = shader.getOrCreateTextureState();
    if (textures->textureUnit(0).getTexture().get() != m_texture.get())
        textures->setTexture(0, m_texture);
    AlphaTestState* test = shader.getOrCreateAlphaTestState();
    test->setEnabled(true);
    test->setReference(m_threshold);
    // With a threshold of 0.5 and below set, alpha 0.3 passes and 0.7 fails; clearing below swaps
    // the two. Both comparisons are strict, so an alpha equal to the threshold fails either way.
    test->setFunction(m_below ? AlphaTestState::COMPARE_LESS : AlphaTestState::COMPARE_GREATER);
    shader.getOrCreateDepthBufferState()->setEnabled(false);
}

void AlphaTransitionMaterial::setThreshold(float threshold)
{
    if (threshold == m_threshold)
        return;
    m_threshold = threshold;
    setDirty();
}

void AlphaTransitionMaterial::setBelow(bool below)
{
    if (below == m_below)
        return;
    m_below = below;
    setDirty();
}

void AlphaTransitionMaterial::setTexture(quarn::graphics::Texture* texture)
{
    if (texture == m_texture.get())
        return;
    m_texture = texture;
    setDirty();
}

} // namespace quarn::fx
