#pragma once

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
    void release()
    {
        if (m_count-- != 1)
            return;
        finalize();
        // finalize may revive the object by taking a new reference.
        if (m_count == 0)
            delete this;
    }
    bool shared() const { return m_count > 1; }
    int getReferenceCount() const { return m_count; }

protected:
    // Runs when the last reference is released, before deletion.
    virtual void finalize() {}

private:
    int m_count = 0;
};

} // namespace quarn::core
