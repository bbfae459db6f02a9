/*
 * Compares and copies depth states. differs builds on equalsImpl, while merge copies every field,
 * including those that equality ignores when both states are disabled.
 */
#include "quarn/graphics/depthbufferstate.h"

namespace quarn::graphics {

bool DepthBufferState::equalsImpl(const RenderState& state) const
{
    const DepthBufferState& other = static_cast<const DepthBufferState&>(state);
    // With the test off on both sides the other fields are not compared: LESS and GREATER, both
    // disabled, count as equal.
    if (!m_enabled && !other.m_enabled)
        return true;
    return m_function == other.m_function && m_enabled == other.m_enabled && m_writable == other.m_writable &&
           m_polygonOffsetFactor == other.m_polygonOffsetFactor && m_polygonOffsetUnits == other.m_polygonOffsetUnits;
}

bool DepthBufferState::differs(const RenderState& current) const
{
    return &current != this && !equalsImpl(current);
}

void DepthBufferState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const DepthBufferState& other = sameKind<DepthBufferState>(state);
    takeOverFrom(other);
    m_function = other.m_function;
    m_enabled = other.m_enabled;
    m_writable = other.m_writable;
    m_polygonOffsetFactor = other.m_polygonOffsetFactor;
    m_polygonOffsetUnits = other.m_polygonOffsetUnits;
}

} // namespace quarn::graphics
