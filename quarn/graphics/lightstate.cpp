/*
 * Compares and copies the lighting flag. Both comparisons cast without checking, so the caller
 * must pass another LightState; merge obtains its source through sameKind and ignores a merge with
 * itself.
 */
#include "quarn/graphics/lightstate.h"

namespace quarn::graphics {

bool LightState::equalsImpl(const RenderState& other) const
{
    return m_enabled == static_cast<const LightState&>(other).m_enabled;
}

bool LightState::differs(const RenderState& current) const
{
    return m_enabled != static_cast<const LightState&>(current).m_enabled;
}

void LightState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const LightState& other = sameKind<LightState>(state);
    takeOverFrom(other);
    m_enabled = other.m_enabled;
}

} // namespace quarn::graphics
