/*
 * Turns a material's stored values into the render states of a shader. createShader makes a new
 * shader and hands it to buildShader, which fills in the material, light and texture states.
 * buildAlphaBlending comes last and looks at the texture as well as the blend factors.
 */
#include "quarn/graphics/defaultmaterial.h"

#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::graphics {

namespace {

// Needs a non-null texture; one without a pixel buffer counts as having no alpha.
bool hasAlpha(const TextureRefPtr& texture)
{
    const PixelBuffer* buffer = texture->getPixelBuffer();
    return buffer && buffer->getPixelFormat().hasAlpha();
}

} // namespace

void buildAlphaBlending(Shader& shader, AlphaBlendState::BlendFactor source,
                        AlphaBlendState::BlendFactor destination, const TextureRefPtr& texture)
{
    AlphaBlendState* blend = shader.getOrCreateAlphaBlendState();
    // One and zero replace the destination, so the pair is read as no blending asked for. A
    // texture with alpha turns it into source alpha and inverse source alpha: alpha 0.25 then
    // gives a quarter of the source and three quarters of the background.
    if (source == AlphaBlendState::BLEND_ONE && destination == AlphaBlendState::BLEND_ZERO) {
        const bool alpha = texture && hasAlpha(texture);
        blend->setEnabled(alpha);
        if (alpha) {
            blend->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
            blend->setDestinationFactor(AlphaBlendState::BLEND_INV_SRC_ALPHA);
        }
        return;
    }
    blend->setEnabled(true);
    blend->setSourceFactor(source);
    blend->setDestinationFactor(destination);
}

// Leaves both colours as the caller set them.
void DefaultMaterial::getColors(std::int32_t, std::int32_t, std::int32_t, Color&, Color&) {}

DefaultMaterial* DefaultMaterial::clone()
{
    return new DefaultMaterial(*this);
}

Shader* DefaultMaterial::createShader(Display&)
{
    Shader* shader = new Shader;
    buildShader(*shader);
    return shader;
}

void DefaultMaterial::setTexture(const TextureRefPtr& texture)
{
    if (m_texture == texture)
        return;
    m_texture = texture;
    setDirty();
}

void DefaultMaterial::buildShader(Shader& shader)
{
    MaterialState* material = shader.getOrCreateMaterialState();
    material->setAmbient(m_ambient);
    material->setDiffuse(m_diffuse);
    material->setSpecular(m_specular);
    material->setShininess(m_shininess);
    shader.getOrCreateLightState()->setEnabled(m_lightingEnabled);
    if (m_texture) {
        TextureState* textures = shader.getOrCreateTextureState();
        textures->setTexture(0, m_texture);
        textures->setTexGen(0, m_sphereMappingEnabled ? TextureUnit::TEXGEN_SPHERE_MAP : TextureUnit::TEXGEN_NONE);
    } else {
        // A shader built earlier may still hold a texture state; without this the old texture
        // would stay in it.
        shader.clearRenderState(RenderState::ID_TEXTURE);
    }
    buildAlphaBlending(shader, m_sourceBlendFactor, m_destinationBlendFactor, m_texture);
}

} // namespace quarn::graphics
