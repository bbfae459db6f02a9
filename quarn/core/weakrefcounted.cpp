#include "quarn/core/weakrefcounted.h"

#include <algorithm>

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
    auto found = std::find(m_listeners->begin(), m_listeners->end(), listener);
    if (found != m_listeners->end())
        m_listeners->erase(found);
}

void WeakRefCounted::finalize()
{
    ListenerList listeners = *m_listeners;
    for (DestructionListener* listener : listeners)
        listener->objectFinalized(this);
}

} // namespace quarn::core
