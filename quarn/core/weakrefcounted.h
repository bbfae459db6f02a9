#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/cloneptr.h"
#include "quarn/core/destructionlistener.h"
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
    void appendDestructionListener(DestructionListener* listener) { m_listeners->push_back(listener); }
    void removeDestructionListener(DestructionListener* listener);

protected:
    void finalize() override;

private:
    using ListenerList = std::vector<DestructionListener*>;
    static constexpr std::uint32_t NOT_TELLING = 0xffffffffu;

    // While the listeners are told that the last reference went: where the
    // one being told stands. Weak pointers leave the list as they are told,
    // front first; each leaves a gap there, closed once all were told, or
    // a parent released with many children (each child's weak pointer to
    // it) would take quadratic time.
    std::uint32_t m_telling = NOT_TELLING;
    ClonePtr<ListenerList> m_listeners;
};

using WeakRefCountedRefPtr = RefPtr<WeakRefCounted>;

} // namespace quarn::core
