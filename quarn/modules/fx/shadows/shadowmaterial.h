#pragma once

#include "quarn/graphics/material.h"
#include "quarn/graphics/texture.h"
#include "quarn/objects/light.h"

namespace quarn::fx::shadows {

// Draws the shadow term alone from a shadow map: 1 in every channel where
// the light reaches the surface, 0 where the surface lies in shadow.
class ShadowMaterial : public quarn::graphics::Material
{
public:
    ShadowMaterial() = default;
    ShadowMaterial(quarn::graphics::Texture* texture, const quarn::objects::Light* light);
    ShadowMaterial(const ShadowMaterial& other);
    ~ShadowMaterial() override;

    ShadowMaterial* clone() override;
    quarn::graphics::Shader* createShader(quarn::graphics::Display& display) override;
    void buildShader(quarn::graphics::Shader& shader) override;

    quarn::graphics::Texture* getTexture() const { return m_texture.get(); }
    quarn::objects::Light* getLight() const { return m_light.get(); }

    // The Cg texts of the two programs.
    static const char* const VERTEX_PROGRAM;
    static const char* const FRAGMENT_PROGRAM;

private:
    quarn::graphics::TextureRefPtr m_texture;
    quarn::objects::LightRefPtr m_light;
};

using ShadowMaterialRefPtr = quarn::core::RefPtr<ShadowMaterial>;

} // namespace quarn::fx::shadows
