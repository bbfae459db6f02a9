#pragma once

#include "quarn/graphics/material.h"
#include "quarn/graphics/texture.h"

namespace quarn::fx {

// Draws a pattern texture through an alpha test whose reference is the
// transition's progress, so the pattern's alpha decides which pixels show
// first. Changing the threshold rebuilds the shader before its next use.
class AlphaTransitionMaterial : public quarn::graphics::Material
{
public:
    AlphaTransitionMaterial() = default;
    AlphaTransitionMaterial(const AlphaTransitionMaterial& other);
    ~AlphaTransitionMaterial() override;

    AlphaTransitionMaterial* clone() override;
    void buildShader(quarn::graphics::Shader& shader) override;

    float getThreshold() const { return m_threshold; }
    void setThreshold(float threshold);
    // True: pixels pass below the threshold; false: above it.
    bool isBelow() const { return m_below; }
    void setBelow(bool below);
    quarn::graphics::Texture* getTexture() const { return m_texture.get(); }
    void setTexture(quarn::graphics::Texture* texture);

private:
    float m_threshold = 0.0f;
    bool m_below = true;
    quarn::graphics::TextureRefPtr m_texture;
};

using AlphaTransitionMaterialRefPtr = quarn::core::RefPtr<AlphaTransitionMaterial>;

} // namespace quarn::fx
