#pragma once

#include "quarn/core/destructionlistener.h"
#include "quarn/core/pointer.h"
#include "quarn/core/weakrefcounted.h"

namespace quarn::core {

// Non-owning pointer to a weakly referenceable object that becomes null when
// the object's last reference is released (or the object is destroyed).
template <class T> class WeakPtr : public Pointer<T>, public DestructionListener
{
public:
    WeakPtr() = default;
    WeakPtr(T* object) : Pointer<T>(object) { attach(); }
    WeakPtr(const WeakPtr& other) : Pointer<T>(other.get()), DestructionListener() { attach(); }
    ~WeakPtr() override { detach(); }

    WeakPtr& operator=(const WeakPtr& other) { return *this = other.get(); }
    WeakPtr& operator=(T* object)
    {
        if (object != this->m_pointer) {
            detach();
            this->m_pointer = object;
            attach();
        }
        return *this;
    }

    void objectFinalized(WeakRefCounted* object) override
    {
        if (this->m_pointer && object == watched()) {
            detach();
            this->m_pointer = nullptr;
        }
    }

    // An object that is deleted by its owner without ever being counted
    // never finalizes; forget it here so the pointer does not dangle. The
    // object is dropping its listener list, so there is nothing to detach.
    void objectDestroyed(WeakRefCounted* object) override
    {
        if (this->m_pointer && object == watched())
            this->m_pointer = nullptr;
    }

private:
    WeakRefCounted* watched() const { return static_cast<WeakRefCounted*>(this->m_pointer); }
    // Attached once to the object it points to, and detached before it
    // points elsewhere, so it is never listed already.
    void attach()
    {
        if (this->m_pointer)
            watched()->appendDestructionListener(this);
    }
    void detach()
    {
        if (this->m_pointer)
            watched()->removeDestructionListener(this);
    }
};

} // namespace quarn::core
