/*
 * Finds the texture that shaders sample for the level's shadows, with a plain white one as the
 * fallback so that callers need no separate path for a missing shadow target.
 */
#include "apps/pebblewick/materials/shadowtexture.h"

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/renderer/rendertargetmanager.h"
#include "apps/pebblewick/settings/rendersettings.h"
#include "quarn/graphics/texturerendertarget.h"

namespace quarn::pebblewick::materials {

quarn::graphics::TextureRefPtr levelShadowTexture()
{
    renderer::RenderTargetManager& targets = kernel::Settings::instance().getRenderSettings().getRenderTargets();
    // The cast gives null for a missing target and also for one that does not render to a texture;
    // both end at the white texture.
    auto* target = dynamic_cast<quarn::graphics::TextureRenderTarget*>(
        targets.getRenderTarget(renderer::RenderTargetManager::RT_SHADOW_TEXTURE));
    if (target)
        if (quarn::graphics::Texture* texture = target->getColorTexture())
            return quarn::graphics::TextureRefPtr(texture);
    return noShadowTexture();
}

quarn::graphics::TextureRefPtr noShadowTexture()
{
    return quarn::graphics::Texture::loadFromFileWithFlags("white.dds", 0);
}

} // namespace quarn::pebblewick::materials
