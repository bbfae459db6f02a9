#pragma once

#include <vector>

#include "quarn/logic/action.h"

namespace quarn::logic {

// The process-wide queue of executed actions, performed in batches.
class ActionQueue
{
public:
    static ActionQueue& instance();

    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    // Null is ignored.
    void enqueue(Action* action);
    // Performs everything queued so far; actions queued meanwhile wait for
    // the next call. A failing action is logged and the others still run.
    void process();

    std::size_t size() const { return m_actions.size(); }

private:
    ActionQueue() = default;
    ~ActionQueue() = default;

    std::vector<ActionRefPtr> m_actions;
    // The storage of the previous batch, reused by the next.
    std::vector<ActionRefPtr> m_spare;
};

} // namespace quarn::logic
