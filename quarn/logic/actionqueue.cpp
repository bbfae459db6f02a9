/*
 * Collects actions and performs them batch by batch, swapping vectors so that an action queued
 * during a batch lands outside it.
 */
#include "quarn/logic/actionqueue.h"

#include <exception>

#include "quarn/core/logger.h"

namespace quarn::logic {

ActionQueue& ActionQueue::instance()
{
    static ActionQueue queue;
    return queue;
}

void ActionQueue::enqueue(Action* action)
{
    if (action)
        m_actions.emplace_back(action);
}

void ActionQueue::process()
{
    std::vector<ActionRefPtr> batch;
    batch.swap(m_spare);
    // m_actions now has the empty spare storage, so an enqueue from within perform cannot
    // invalidate the loop below.
    batch.swap(m_actions);
    for (ActionRefPtr& action : batch) {
        try {
            action->perform();
        } catch (const std::exception& e) {
            QUARN_LOG(LOG_ERROR) << "Action failed: " << e.what() << std::endl;
        } catch (...) {
            QUARN_LOG(LOG_ERROR) << "Action failed with an unknown exception" << std::endl;
        }
        // Drops the reference right after the action's turn, not at the end of the batch.
        action = nullptr;
    }
    batch.clear();
    if (batch.capacity() > m_spare.capacity())
        m_spare.swap(batch);
}

} // namespace quarn::logic
