#pragma once

#include <set>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::logic {

// A command run later: executing queues it, with the actions linked before
// and after it, in the action queue, which performs them when processed.
class Action : public quarn::core::RefCounted
{
public:
    Action() = default;
    // Shares the linked actions.
    Action(const Action& other) = default;
    Action& operator=(const Action&) = delete;

    virtual void perform() = 0;

    // Queues the pre-chain, this action and the post-chain, in that order.
    void execute();

    Action* getPreAction() const { return m_preAction.get(); }
    Action* getPostAction() const { return m_postAction.get(); }
    // Leave the link as it is when canConnect refuses.
    void setPreAction(Action* action);
    void setPostAction(Action* action);

    // Null, or an action that shares no chain with this one: linking it must
    // neither queue an action twice nor close a loop that execute would
    // follow for ever. Logs a warning when it refuses.
    bool canConnect(const Action* action) const;

    bool getBreakOnExecute() const { return m_breakOnExecute; }
    void setBreakOnExecute(bool breakOnExecute) { m_breakOnExecute = breakOnExecute; }

private:
    // This action and every action reachable through the links.
    void collectChain(std::set<const Action*>& chain) const;

    quarn::core::RefPtr<Action> m_preAction;
    quarn::core::RefPtr<Action> m_postAction;
    bool m_breakOnExecute = false;
};

using ActionRefPtr = quarn::core::RefPtr<Action>;

} // namespace quarn::logic
