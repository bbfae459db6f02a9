#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "quarn/objects/visualboundingvolumelistener.h"

namespace quarn::objects {

// The listeners of a visual, in the order they were added. Every node that
// carries a visual listens to it, so a visual shared by thousands of nodes
// has thousands of listeners, and a node leaving must not search them all:
// tearing such a scene down would take quadratic time. A removed listener
// leaves a gap, which the list closes once gaps outnumber the listeners.
class VisualListeners
{
public:
    void add(VisualBoundingVolumeListener* listener)
    {
        m_slots.emplace(listener, m_list.size());
        m_list.push_back(listener);
    }

    // Every entry of the listener, however often it was added.
    void remove(VisualBoundingVolumeListener* listener)
    {
        const auto [first, last] = m_slots.equal_range(listener);
        if (first == last)
            return;
        for (auto it = first; it != last; ++it) {
            m_list[it->second] = nullptr;
            ++m_gaps;
        }
        m_slots.erase(first, last);
        if (m_gaps > m_slots.size())
            closeGaps();
    }

    std::size_t size() const { return m_slots.size(); }

    // The listeners in order, to be told of a change: a listener may leave
    // while it is told.
    std::vector<VisualBoundingVolumeListener*> copy() const
    {
        std::vector<VisualBoundingVolumeListener*> listeners;
        listeners.reserve(m_slots.size());
        for (VisualBoundingVolumeListener* listener : m_list)
            if (listener)
                listeners.push_back(listener);
        return listeners;
    }

private:
    void closeGaps()
    {
        std::size_t kept = 0;
        m_slots.clear();
        for (VisualBoundingVolumeListener* listener : m_list) {
            if (!listener)
                continue;
            m_slots.emplace(listener, kept);
            m_list[kept++] = listener;
        }
        m_list.resize(kept);
        m_gaps = 0;
    }

    std::vector<VisualBoundingVolumeListener*> m_list;
    std::unordered_multimap<VisualBoundingVolumeListener*, std::size_t> m_slots;
    std::size_t m_gaps = 0;
};

} // namespace quarn::objects
