#pragma once

#include "quarn/core/refptr.h"

namespace quarn::core {

// Intrusive reference count. A new object starts at 0; the first RefPtr or
// addReference takes ownership, and the last release runs finalize and then
// deletes the object unless finalize took a new reference.
//
// The count is a plain integer: counted objects are used from one thread at
// a time and handed between threads by explicit protocols.
class RefCounted
{
public:
    RefCounted() = default;
    // The count belongs to the object, not its value: a copy starts unowned.
    RefCounted(const RefCounted&) : m_count(0) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() = default;

    void addReference() { ++m_count; }
    // Drops a reference without ever destroying; used to hand a new object
    // over with its count back at 0.
    void removeReference() { --m_count; }
    // Drops a reference; the last one runs finalize and then deletes the
    // object unless finalize revived it. Out of line, so that compilers do
    // not mistake later counting on a living object for use after delete.
    void release();
    bool shared() const { return m_count > 1; }
    int getReferenceCount() const { return m_count; }

protected:
    // Runs when the last reference is released, before deletion.
    virtual void finalize() {}

private:
    int m_count = 0;
};

using RefCountedRefPtr = RefPtr<RefCounted>;

} // namespace quarn::core
