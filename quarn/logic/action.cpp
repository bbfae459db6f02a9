/*
 * Flattens a chain of linked actions into the queue. execute relies on links without loops, and
 * the setters keep to that by asking canConnect, which walks both sides with collectChain.
 */
#include "quarn/logic/action.h"

#include "quarn/core/logger.h"
#include "quarn/logic/actionqueue.h"

namespace quarn::logic {

void Action::execute()
{
    for (Action* action = this; action; action = action->getPostAction()) {
        // Queues the pre-action's whole chain, its own post-actions included: A with pre-action P
        // and post-action B gives P, A, B.
        if (Action* pre = action->getPreAction())
            pre->execute();
        ActionQueue::instance().enqueue(action);
    }
}

void Action::setPreAction(Action* action)
{
    if (canConnect(action))
        m_preAction = action;
}

void Action::setPostAction(Action* action)
{
    if (canConnect(action))
        m_postAction = action;
}

bool Action::canConnect(const Action* action) const
{
    if (!action)
        return true;
    std::set<const Action*> chain;
    collectChain(chain);
    if (chain.count(action)) {
        QUARN_LOG(LOG_WARNING) << "Action already connected!" << std::endl;
        return false;
    }
    chain.clear();
    action->collectChain(chain);
    if (chain.count(this)) {
        QUARN_LOG(LOG_WARNING) << "Action already connected! Linking it would close a cycle." << std::endl;
        return false;
    }
    return true;
}

void Action::collectChain(std::set<const Action*>& chain) const
{
    // A failed insert means the action was met before, which ends the walk.
    for (const Action* action = this; action && chain.insert(action).second; action = action->getPostAction())
        if (const Action* pre = action->getPreAction())
            pre->collectChain(chain);
}

} // namespace quarn::logic
