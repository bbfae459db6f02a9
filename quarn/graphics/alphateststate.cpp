/*
 * Compares alpha test states and copies one state's settings over another's.
 */
#include "quarn/graphics/alphateststate.h"

namespace quarn::graphics {

bool AlphaTestState::equalsImpl(const RenderState& state) const
{
    const AlphaTestState& other = static_cast<const AlphaTestState&>(state);
    // Function and reference count only if a test is on: disabled COMPARE_LESS at 0.5 equals
    // disabled COMPARE_ALWAYS at 0.
    if (!m_enabled && !other.m_enabled)
        return true;
    return m_enabled == other.m_enabled && m_function == other.m_function && m_reference == other.m_reference;
}

void AlphaTestState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const AlphaTestState& other = sameKind<AlphaTestState>(state);
    takeOverFrom(other);
    m_enabled = other.m_enabled;
    m_function = other.m_function;
    m_reference = other.m_reference;
}

} // namespace quarn::graphics
