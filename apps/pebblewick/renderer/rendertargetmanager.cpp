/*
 * Stores shared render targets in a fixed array and hands out the targets or their textures by
 * index. The two buffer getters go through getRenderTarget for the range check and textureTarget
 * for the type check, so a bad index, an empty slot and a target of another kind all come out as
 * null.
 */
#include "apps/pebblewick/renderer/rendertargetmanager.h"

#include "quarn/graphics/texturerendertarget.h"

namespace quarn::pebblewick::renderer {

void RenderTargetManager::registerRenderTarget(int index, quarn::graphics::RenderTarget* target)
{
    // Registering null empties the slot, and the reference to the target held before is released.
    if (index >= 0 && static_cast<std::size_t>(index) < TARGET_COUNT)
        m_targets[index] = target;
}

quarn::graphics::RenderTarget* RenderTargetManager::getRenderTarget(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= TARGET_COUNT)
        return nullptr;
    return m_targets[index].get();
}

namespace {

const quarn::graphics::TextureRenderTarget* textureTarget(quarn::graphics::RenderTarget* target)
{
    // A dynamic_cast of a null pointer gives null, so an empty slot needs no test of its own here.
    return dynamic_cast<const quarn::graphics::TextureRenderTarget*>(target);
}

} // namespace

quarn::graphics::Texture* RenderTargetManager::getColorBuffer(int index) const
{
    const quarn::graphics::TextureRenderTarget* target = textureTarget(getRenderTarget(index));
    return target ? target->getColorTexture() : nullptr;
}

quarn::graphics::Texture* RenderTargetManager::getDepthBuffer(int index) const
{
    const quarn::graphics::TextureRenderTarget* target = textureTarget(getRenderTarget(index));
    return target ? target->getDepthTexture() : nullptr;
}

void RenderTargetManager::clear()
{
    for (quarn::graphics::RenderTargetRefPtr& target : m_targets)
        target = nullptr;
}

} // namespace quarn::pebblewick::renderer
