/*
 * Compares and copies fog states field by field; a new field must be added to both methods, or
 * states that differ in it would count as equal and merging would lose it.
 */
#include "quarn/graphics/fogstate.h"

namespace quarn::graphics {

bool FogState::equalsImpl(const RenderState& state) const
{
    // The cast checks nothing, so the caller must pass a FogState.
    const FogState& other = static_cast<const FogState&>(state);
    return m_mode == other.m_mode && m_color == other.m_color && m_density == other.m_density &&
           m_start == other.m_start && m_end == other.m_end;
}

void FogState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const FogState& other = sameKind<FogState>(state);
    takeOverFrom(other);
    m_mode = other.m_mode;
    m_color = other.m_color;
    m_density = other.m_density;
    m_start = other.m_start;
    m_end = other.m_end;
}

} // namespace quarn::graphics
