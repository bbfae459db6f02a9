/*
 * Compares and copies the enabled flag and the operation.
 */
#include "quarn/graphics/logicalblendstate.h"

namespace quarn::graphics {

bool LogicalBlendState::equalsImpl(const RenderState& state) const
{
    const LogicalBlendState& other = static_cast<const LogicalBlendState&>(state);
    // The operation has no effect while disabled, so disabled AND equals disabled XOR.
    if (!m_enabled && !other.m_enabled)
        return true;
    return m_enabled == other.m_enabled && m_operation == other.m_operation;
}

void LogicalBlendState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const LogicalBlendState& other = sameKind<LogicalBlendState>(state);
    takeOverFrom(other);
    m_enabled = other.m_enabled;
    // Copied even when disabled, so enabling later uses the source's operation.
    m_operation = other.m_operation;
}

} // namespace quarn::graphics
