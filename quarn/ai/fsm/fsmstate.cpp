/*
 * Keeps sub-states in a map by identifier code and links an added one back to its parent by a
 * plain pointer.
 */
#include "quarn/ai/fsm/fsmstate.h"

#include "quarn/core/identifier.h"

namespace quarn::ai::fsm {

void FSMState::addState(FSMState* state)
{
    if (!state)
        return;
    m_states.emplace(state->m_id, state);
    state->m_parent = this;
}

void FSMState::removeState(FSMState* state)
{
    if (!state)
        return;
    // Cleared first: the erase may drop the last reference to the state.
    state->m_parent = nullptr;
    m_states.erase(state->m_id);
}

void FSMState::dump(std::ostream& out) const
{
    for (const auto& entry : m_states)
        out << quarn::core::Identifier::decodeCode(entry.first) << std::endl;
}

} // namespace quarn::ai::fsm
