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
    // A listener is listed once at most, so the search may start at the
    // back, where the latest ones are: a parent losing its children from
    // the last one on then finds each at once.
    auto found = std::find(m_listeners->rbegin(), m_listeners->rend(), listener);
    if (found != m_listeners->rend())
        m_listeners->erase(std::next(found).base());
}

void WeakRefCounted::finalize()
{
    ListenerList listeners = *m_listeners;
    for (DestructionListener* listener : listeners)
        listener->objectFinalized(this);
}

} // namespace quarn::core
