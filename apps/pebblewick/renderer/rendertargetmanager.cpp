#include "apps/pebblewick/renderer/rendertargetmanager.h"

namespace quarn::pebblewick::renderer {

void RenderTargetManager::registerRenderTarget(int index, quarn::graphics::RenderTarget* target)
{
    if (index >= 0 && static_cast<std::size_t>(index) < TARGET_COUNT)
        m_targets[index] = target;
}

quarn::graphics::RenderTarget* RenderTargetManager::getRenderTarget(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= TARGET_COUNT)
        return nullptr;
    return m_targets[index].get();
}

void RenderTargetManager::clear()
{
    for (quarn::graphics::RenderTargetRefPtr& target : m_targets)
        target = nullptr;
}

} // namespace quarn::pebblewick::renderer
