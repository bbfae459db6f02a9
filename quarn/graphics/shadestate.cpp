/*
 * Compares and merges shade states by their two settings, the mode and the flag for normalising
 * normals.
 */
#include "quarn/graphics/shadestate.h"

namespace quarn::graphics {

bool ShadeState::equalsImpl(const RenderState& state) const
{
    // The cast is unchecked, so the caller must pass a ShadeState.
    const ShadeState& other = static_cast<const ShadeState&>(state);
    return m_mode == other.m_mode && m_normalizeNormals == other.m_normalizeNormals;
}

void ShadeState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const ShadeState& other = sameKind<ShadeState>(state);
    takeOverFrom(other);
    m_mode = other.m_mode;
    m_normalizeNormals = other.m_normalizeNormals;
}

} // namespace quarn::graphics
