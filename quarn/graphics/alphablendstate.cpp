/*
 * Compares alpha blend states and copies one state's settings over another's.
 */
#include "quarn/graphics/alphablendstate.h"

namespace quarn::graphics {

bool AlphaBlendState::equalsImpl(const RenderState& state) const
{
    // The cast is unchecked, so the argument must already be an AlphaBlendState.
    const AlphaBlendState& other = static_cast<const AlphaBlendState&>(state);
    if (!m_enabled && !other.m_enabled)
        return true;
    return m_enabled == other.m_enabled && m_sourceFactor == other.m_sourceFactor &&
           m_destinationFactor == other.m_destinationFactor && m_blendColor == other.m_blendColor &&
           m_blendOperation == other.m_blendOperation;
}

bool AlphaBlendState::differs(const RenderState& current) const
{
    // A state never differs from itself, so the address check spares the field comparison.
    return &current != this && !equalsImpl(current);
}

void AlphaBlendState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const AlphaBlendState& other = sameKind<AlphaBlendState>(state);
    takeOverFrom(other);
    m_blendColor = other.m_blendColor;
    m_sourceFactor = other.m_sourceFactor;
    m_destinationFactor = other.m_destinationFactor;
    m_blendOperation = other.m_blendOperation;
    // The flag is copied too, so merging a disabled state switches blending off here.
    m_enabled = other.m_enabled;
}

} // namespace quarn::graphics
