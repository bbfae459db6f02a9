#pragma once

#include <cstdint>
#include <map>
#include <ostream>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::ai::fsm {

// A state of a hierarchical state machine, keyed by an identifier code.
class FSMState : public quarn::core::RefCounted
{
public:
    using StateMap = std::map<std::uint64_t, quarn::core::RefPtr<FSMState>>;

    explicit FSMState(std::uint64_t id) : m_id(id) {}
    // Copies the id only: no sub-states, no parent.
    FSMState(const FSMState& other) : quarn::core::RefCounted(other), m_id(other.m_id) {}

    // Keeps a present sub-state with the same id; the added one's parent
    // becomes this state either way. Null is ignored.
    virtual void addState(FSMState* state);
    // Removes whatever sub-state holds the given state's id. Null is ignored.
    virtual void removeState(FSMState* state);
    virtual FSMState* clone() const { return new FSMState(*this); }
    // One line per sub-state: its decoded identifier.
    virtual void dump(std::ostream& out) const;
    virtual bool firstCheck() { return true; }
    virtual bool secondCheck() { return true; }

    std::uint64_t id() const { return m_id; }
    FSMState* parent() const { return m_parent; }
    const StateMap& states() const { return m_states; }

private:
    StateMap m_states;
    std::uint64_t m_id;
    FSMState* m_parent = nullptr;
};

using FSMStateRefPtr = quarn::core::RefPtr<FSMState>;

} // namespace quarn::ai::fsm
