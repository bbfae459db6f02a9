/*
 * Describes how sprites are drawn by a texture, a colour and two blend factors, kept as plain
 * members. createShader and buildShader, overridden from Material, turn them into render states.
 */
#pragma once

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/textureunit.h"

namespace quarn::graphics {

// Flat textured sprites and text: no culling, no depth test, no lighting.
class SpriteMaterial : public Material
{
public:
    using BlendFactor = AlphaBlendState::BlendFactor;

    // Leaves the texture null, in which case buildShader clears the texture state.
    SpriteMaterial() = default;
    explicit SpriteMaterial(const TextureRefPtr& texture) : m_texture(texture) {}
    SpriteMaterial(const SpriteMaterial& other) = default;

    SpriteMaterial* clone() override;
    // With culling off and depth testing off.
    Shader* createShader(Display& display) override;
    void buildShader(Shader& shader) override;

    const TextureRefPtr& getTexture() const { return m_texture; }
    void setTexture(const TextureRefPtr& texture);
    const Color& getColor() const { return m_color; }
    void setColor(const Color& color);
    BlendFactor getSourceBlendFactor() const { return m_sourceBlendFactor; }
    BlendFactor getDestinationBlendFactor() const { return m_destinationBlendFactor; }

private:
    TextureRefPtr m_texture;
    // Factors one and zero replace what is there: source 0.3 over destination 0.8 gives 0.3 * 1 +
    // 0.8 * 0 = 0.3.
    BlendFactor m_sourceBlendFactor = AlphaBlendState::BLEND_ONE;
    BlendFactor m_destinationBlendFactor = AlphaBlendState::BLEND_ZERO;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

using SpriteMaterialRefPtr = quarn::core::RefPtr<SpriteMaterial>;

} // namespace quarn::graphics
