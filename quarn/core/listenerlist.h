#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace quarn::core {

// Listeners in the order they were added, told one after another. A listener
// may add and remove listeners, itself included, while it is told: a removed
// one leaves a gap and is not told any more (it may be gone), an added one is
// told from the next round on. Gaps are closed once no round runs and they
// outnumber the listeners.
//
// A long list keeps an index, so that a listener leaves in constant time: a
// visual shared by thousands of nodes has as many listeners, a parent one
// weak pointer per child, and tearing either down must not take quadratic
// time. Short lists, the usual case, are searched and allocate nothing more.
template <class Listener>
class ListenerList
{
public:
    void add(Listener* listener)
    {
        if (m_indexed)
            m_slots.emplace(listener, m_list.size());
        m_list.push_back(listener);
        ++m_count;
        if (!m_indexed && m_list.size() > SEARCHED)
            buildIndex();
    }

    // Every entry of the listener, however often it was added.
    void remove(Listener* listener)
    {
        if (!listener)
            return; // a gap is no listener
        if (m_indexed) {
            const auto [first, last] = m_slots.equal_range(listener);
            for (auto it = first; it != last; ++it)
                leaveGap(m_list[it->second]);
            m_slots.erase(first, last);
        } else {
            for (Listener*& entry : m_list)
                if (entry == listener)
                    leaveGap(entry);
        }
        closeGapsIfMany();
    }

    bool contains(Listener* listener) const
    {
        if (!listener)
            return false;
        if (m_indexed)
            return m_slots.find(listener) != m_slots.end();
        for (Listener* entry : m_list)
            if (entry == listener)
                return true;
        return false;
    }

    std::size_t size() const { return m_count; }

    // Calls tell(listener) for every listener listed now and still listed
    // when its turn comes.
    template <class Tell>
    void tell(Tell&& tell)
    {
        Round round(*this);
        // By position: the list may grow (and move) meanwhile.
        const std::size_t end = m_list.size();
        for (std::size_t i = 0; i < end; ++i)
            if (Listener* listener = m_list[i])
                tell(listener);
    }

private:
    static constexpr std::size_t SEARCHED = 16;

    // Positions hold while a round runs, nested ones included, however it ends.
    class Round
    {
    public:
        explicit Round(ListenerList& list) : m_list(list) { ++m_list.m_rounds; }
        ~Round()
        {
            --m_list.m_rounds;
            m_list.closeGapsIfMany();
        }
        Round(const Round&) = delete;
        Round& operator=(const Round&) = delete;

    private:
        ListenerList& m_list;
    };

    void leaveGap(Listener*& entry)
    {
        entry = nullptr;
        --m_count;
    }

    void closeGapsIfMany()
    {
        if (m_rounds == 0 && m_list.size() - m_count > m_count)
            closeGaps();
    }

    void closeGaps()
    {
        std::size_t kept = 0;
        for (Listener* listener : m_list)
            if (listener)
                m_list[kept++] = listener;
        m_list.resize(kept);
        if (m_indexed)
            buildIndex();
    }

    void buildIndex()
    {
        m_slots.clear();
        for (std::size_t i = 0; i < m_list.size(); ++i)
            if (m_list[i])
                m_slots.emplace(m_list[i], i);
        m_indexed = true;
    }

    std::vector<Listener*> m_list;
    // Where each listener stands in the list, once the list is long.
    std::unordered_multimap<Listener*, std::size_t> m_slots;
    bool m_indexed = false;
    std::size_t m_count = 0;
    unsigned m_rounds = 0;
};

} // namespace quarn::core
