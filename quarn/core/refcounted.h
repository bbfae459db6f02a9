#pragma once

namespace quarn::core {

// Intrusive reference count. A new object starts at 0; the first RefPtr or
// addReference takes ownership, and the last release runs finalize and deletes.
class RefCounted
{
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) : m_count(0) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() = default;

    void addReference() { ++m_count; }
    void removeReference() { --m_count; }
    void release()
    {
        if (m_count-- != 1)
            return;
        finalize();
        if (m_count == 0)
            delete this;
    }
    bool shared() const { return m_count > 1; }
    int getReferenceCount() const { return m_count; }

protected:
    virtual void finalize() {}

private:
    int m_count = 0;
};

} // namespace quarn::core
