/*
 * Compares and merges stencil states over all their settings, with the enabled flag deciding
 * whether the rest counts in a comparison.
 */
#include "quarn/graphics/stencilbufferstate.h"

namespace quarn::graphics {

bool StencilBufferState::equalsImpl(const RenderState& state) const
{
    const StencilBufferState& other = static_cast<const StencilBufferState&>(state);
    // Two disabled states are equal even with masks 1 and 255, since the settings of a test that
    // is off have no effect. If just one is disabled, the comparison below finds them different.
    if (!m_enabled && !other.m_enabled)
        return true;
    return m_mask == other.m_mask && m_reference == other.m_reference && m_enabled == other.m_enabled &&
           m_function == other.m_function && m_failOperation == other.m_failOperation &&
           m_zFailOperation == other.m_zFailOperation && m_zPassOperation == other.m_zPassOperation;
}

void StencilBufferState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const StencilBufferState& other = sameKind<StencilBufferState>(state);
    takeOverFrom(other);
    m_mask = other.m_mask;
    m_reference = other.m_reference;
    m_enabled = other.m_enabled;
    m_function = other.m_function;
    m_failOperation = other.m_failOperation;
    m_zFailOperation = other.m_zFailOperation;
    m_zPassOperation = other.m_zPassOperation;
}

} // namespace quarn::graphics
