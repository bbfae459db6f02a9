#pragma once

#include "quarn/core/cloneptr.h"
#include "quarn/core/destructionlistener.h"
#include "quarn/core/listenerlist.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::core {

// A counted object that weak pointers can watch: its listeners learn when the
// last reference goes (before deletion) and when it is destroyed.
class WeakRefCounted : public RefCounted
{
public:
    WeakRefCounted();
    // A copy starts with no listeners: they watch the original.
    WeakRefCounted(const WeakRefCounted& other);
    WeakRefCounted& operator=(const WeakRefCounted&) { return *this; }
    ~WeakRefCounted() override;

    void addDestructionListener(DestructionListener* listener);
    // For a listener that is known not to be listed, as a weak pointer
    // knows of itself: spares the search, which made a parent of many
    // children (each child's weak pointer to it) quadratic to build.
    void appendDestructionListener(DestructionListener* listener) { m_listeners->add(listener); }
    void removeDestructionListener(DestructionListener* listener);

protected:
    void finalize() override;

private:
    // A listener told that the last reference went or that the object is
    // destroyed may take others off the list: they are not told after.
    ClonePtr<ListenerList<DestructionListener>> m_listeners;
};

using WeakRefCountedRefPtr = RefPtr<WeakRefCounted>;

} // namespace quarn::core
