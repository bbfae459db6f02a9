/*
 * Collects changed states by address, using a linear search to avoid duplicates. The list holds no
 * references, so it must not outlive its states.
 */
#include "quarn/graphics/renderstate/renderstatelistener.h"

#include <algorithm>

namespace quarn::graphics::renderstate {

void RenderStateModificationListener::renderStateChanged(RenderState& state)
{
    if (!wasModified(&state))
        m_states.push_back(&state);
}

bool RenderStateModificationListener::wasModified(const RenderState* state) const
{
    return std::find(m_states.begin(), m_states.end(), state) != m_states.end();
}

} // namespace quarn::graphics::renderstate
