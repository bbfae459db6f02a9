/*
 * Skips needless device calls by remembering the last applied state of each kind in the slots of a
 * Shader. applyState falls back to the default state, compares it with the slot, and sends and
 * records it only when needed.
 */
#include "quarn/graphics/renderstatecache.h"

#include "quarn/core/outofboundsexception.h"
#include "quarn/graphics/renderstate.h"
#include "quarn/graphics/shader.h"

namespace quarn::graphics {

RenderStateCache::RenderStateCache(Display& display) : m_current(new Shader), m_display(&display) {}

RenderStateCache::~RenderStateCache() = default;

void RenderStateCache::invalidate()
{
    ++m_invalidations;
    // With its slot empty, a kind has nothing to compare against, so applyState sends the next
    // state without asking differs.
    for (std::uint32_t id = 0; id < RenderState::RENDER_STATE_COUNT; ++id)
        m_current->clearRenderState(id);
}

bool RenderStateCache::applyState(RenderState* state, std::uint32_t id)
{
    if (id >= RenderState::RENDER_STATE_COUNT)
        QUARN_THROW(quarn::core::OutOfBoundsException, id, RenderState::RENDER_STATE_COUNT);
    RenderState* current = m_current->getRenderState(id);
    if (!state)
        state = getDefaultStates().getRenderState(id);
    if (!state)
        return false;
    if (current && !state->differs(*current))
        return false;
    // Keeps the state alive while it is sent, even when nobody holds it yet.
    RenderStateRefPtr keep(state);
    state->apply();
    // Recorded only after apply returns; if apply throws, the slot keeps its former state.
    m_current->setRenderStateSlot(state, static_cast<std::uint32_t>(state->getID()));
    return true;
}

Shader& RenderStateCache::getDefaultStates()
{
    // Built on first request, not in the constructor, and then kept for the life of the cache.
    if (!m_defaults)
        m_defaults = Shader::createDefaultShader(*m_display);
    return *m_defaults;
}

Shader& RenderStateCache::getCurrentStates() const
{
    return *m_current;
}

} // namespace quarn::graphics
