/*
 * Holds the values of a textured, lit material and marks it dirty when one of them changes. Most
 * setters go through assign; setTexture makes the same comparison in its own body. buildShader
 * later reads the fields together, so the setters may be called in any order.
 */
#pragma once

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/textureunit.h"

namespace quarn::graphics {

// The ordinary textured, lit material.
class DefaultMaterial : public Material
{
public:
    using BlendFactor = AlphaBlendState::BlendFactor;

    DefaultMaterial() = default;
    // A copy shares the texture object, since only the reference is copied; clone relies on this
    // constructor.
    DefaultMaterial(const DefaultMaterial& other) = default;

    void getColors(std::int32_t a, std::int32_t b, std::int32_t c, Color& first, Color& second) override;
    DefaultMaterial* clone() override;
    // Built at once.
    Shader* createShader(Display& display) override;
    void buildShader(Shader& shader) override;

    // Every setter marks the material dirty only when the value changes.
    const TextureRefPtr& getTexture() const { return m_texture; }
    void setTexture(const TextureRefPtr& texture);
    const Color& getAmbient() const { return m_ambient; }
    void setAmbient(const Color& color) { assign(m_ambient, color); }
    const Color& getDiffuse() const { return m_diffuse; }
    void setDiffuse(const Color& color) { assign(m_diffuse, color); }
    const Color& getSpecular() const { return m_specular; }
    void setSpecular(const Color& color) { assign(m_specular, color); }
    float getShininess() const { return m_shininess; }
    void setShininess(float shininess) { assign(m_shininess, shininess); }
    BlendFactor getSourceBlendFactor() const { return m_sourceBlendFactor; }
    // The two factors are judged as a pair when the shader is built. Changing just one, say the
    // destination to one, therefore switches blending on for textures without alpha too.
    void setSourceBlendFactor(BlendFactor factor) { assign(m_sourceBlendFactor, factor); }
    BlendFactor getDestinationBlendFactor() const { return m_destinationBlendFactor; }
    void setDestinationBlendFactor(BlendFactor factor) { assign(m_destinationBlendFactor, factor); }
    bool isLightingEnabled() const { return m_lightingEnabled; }
    void setLightingEnabled(bool enabled) { assign(m_lightingEnabled, enabled); }
    bool isSphereMappingEnabled() const { return m_sphereMappingEnabled; }
    // Takes effect only together with a texture, since buildShader sets the texture generation of
    // unit 0 in its texture branch.
    void setSphereMappingEnabled(bool enabled) { assign(m_sphereMappingEnabled, enabled); }

private:
    // T is deduced from both arguments, so field and value must have the same type. The early
    // return keeps a repeated value from marking the material dirty; a NaN never equals itself and
    // so marks it each time.
    template <class T> void assign(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        setDirty();
    }

    TextureRefPtr m_texture;
    // These colours match the defaults of fixed-function OpenGL. Black specular means no highlight
    // appears until setSpecular is given a brighter colour.
    Color m_ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Color m_diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    Color m_specular{0.0f, 0.0f, 0.0f, 1.0f};
    float m_shininess = 0.0f;
    BlendFactor m_sourceBlendFactor = AlphaBlendState::BLEND_ONE;
    BlendFactor m_destinationBlendFactor = AlphaBlendState::BLEND_ZERO;
    bool m_lightingEnabled = true;
    bool m_sphereMappingEnabled = false;
};

using DefaultMaterialRefPtr = quarn::core::RefPtr<DefaultMaterial>;

// The alpha-blend step shared by the default and sprite materials: the
// default pair (one, zero) blends by alpha only for a texture with alpha;
// any other pair blends with the given factors.
void buildAlphaBlending(Shader& shader, AlphaBlendState::BlendFactor source,
                        AlphaBlendState::BlendFactor destination, const TextureRefPtr& texture);

} // namespace quarn::graphics
