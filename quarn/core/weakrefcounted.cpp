#include "quarn/core/weakrefcounted.h"

#include <algorithm>
#include <iterator>

#include "quarn/core/assert.h"

namespace quarn::core {

WeakRefCounted::WeakRefCounted() : m_listeners(new ListenerList) {}

WeakRefCounted::WeakRefCounted(const WeakRefCounted& other) : RefCounted(other), m_listeners(new ListenerList)
{
}

WeakRefCounted::~WeakRefCounted()
{
    // Iterate over a copy: listeners may detach themselves during the call.
    ListenerList listeners = *m_listeners;
    for (DestructionListener* listener : listeners)
        if (listener)
            listener->objectDestroyed(this);
}

void WeakRefCounted::addDestructionListener(DestructionListener* listener)
{
    QUARN_ASSERT(listener);
    if (!listener)
        return;
    if (std::find(m_listeners->begin(), m_listeners->end(), listener) == m_listeners->end())
        m_listeners->push_back(listener);
}

void WeakRefCounted::removeDestructionListener(DestructionListener* listener)
{
    if (!listener)
        return;
    ListenerList& list = *m_listeners;
    if (m_telling != NOT_TELLING) {
        // Positions must hold while the listeners are told: a gap in place.
        if (m_telling < list.size() && list[m_telling] == listener) {
            list[m_telling] = nullptr;
            return;
        }
        auto found = std::find(list.begin(), list.end(), listener);
        if (found != list.end())
            *found = nullptr;
        return;
    }
    // A listener is listed once at most, so the search may start at the
    // back, where the latest ones are: a parent losing its children from
    // the last one on then finds each at once.
    auto found = std::find(m_listeners->rbegin(), m_listeners->rend(), listener);
    if (found != m_listeners->rend())
        m_listeners->erase(std::next(found).base());
}

void WeakRefCounted::finalize()
{
    // Iterate over a copy: listeners may detach themselves during the call.
    // Nothing is erased meanwhile and new ones come last, so the one told
    // stands where it stands in the copy.
    const ListenerList listeners = *m_listeners;
    const std::uint32_t outer = m_telling;
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        m_telling = static_cast<std::uint32_t>(i);
        listeners[i]->objectFinalized(this);
    }
    m_telling = outer;
    if (outer == NOT_TELLING)
        std::erase(*m_listeners, nullptr);
}

} // namespace quarn::core
