#include "quarn/core/weakrefcounted.h"

#include "quarn/core/assert.h"

namespace quarn::core {

WeakRefCounted::WeakRefCounted() : m_listeners(new ListenerList<DestructionListener>) {}

WeakRefCounted::WeakRefCounted(const WeakRefCounted& other)
    : RefCounted(other), m_listeners(new ListenerList<DestructionListener>)
{
}

WeakRefCounted::~WeakRefCounted()
{
    m_listeners->tell([this](DestructionListener* listener) { listener->objectDestroyed(this); });
}

void WeakRefCounted::addDestructionListener(DestructionListener* listener)
{
    QUARN_ASSERT(listener);
    if (!listener)
        return;
    if (!m_listeners->contains(listener))
        m_listeners->add(listener);
}

void WeakRefCounted::removeDestructionListener(DestructionListener* listener)
{
    if (listener)
        m_listeners->remove(listener);
}

void WeakRefCounted::finalize()
{
    // Weak pointers leave the list as they are told; each leaves a gap, so a
    // parent released with many children stays linear.
    m_listeners->tell([this](DestructionListener* listener) { listener->objectFinalized(this); });
}

} // namespace quarn::core
