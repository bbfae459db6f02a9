#pragma once

#include <cstddef>
#include <utility>

namespace quarn::core {

// Counting pointer. It carries the counting functions chosen when it was made
// from a plain pointer, so copying or destroying it never needs the complete T
// and generic code can count any RefPtr through these words alone. The
// functions step to the RefCounted part wherever it lies in T.
template <class T> class RefPtr
{
public:
    using CountFunction = void (*)(T*);

    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object)
        : m_object(object), m_addReference(&addReferenceOf), m_removeReference(&removeReferenceOf),
          m_release(&releaseOf)
    {
        if (m_object)
            m_addReference(m_object);
    }
    RefPtr(const RefPtr& other)
        : m_object(other.m_object), m_addReference(other.m_addReference),
          m_removeReference(other.m_removeReference), m_release(other.m_release)
    {
        if (m_object)
            m_addReference(m_object);
    }
    template <class U> RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr()
    {
        if (m_object)
            m_release(m_object);
    }

    RefPtr& operator=(const RefPtr& other)
    {
        if (m_object == other.m_object)
            return *this;
        // Only the functions the pointers carry are used, so assigning
        // needs no complete T either.
        T* old = m_object;
        const CountFunction releaseOld = m_release;
        m_object = other.m_object;
        if (other.m_addReference) {
            m_addReference = other.m_addReference;
            m_removeReference = other.m_removeReference;
            m_release = other.m_release;
        }
        if (m_object)
            m_addReference(m_object);
        if (old)
            releaseOld(old);
        return *this;
    }
    RefPtr& operator=(T* object) { return *this = RefPtr(object); }

    // Gives the object up with its count back where it was before this pointer took it.
    T* handOver()
    {
        T* object = m_object;
        m_object = nullptr;
        if (object)
            m_removeReference(object);
        return object;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    template <class U> bool operator==(const RefPtr<U>& other) const { return m_object == other.get(); }
    bool operator==(const T* other) const { return m_object == other; }
    bool operator==(std::nullptr_t) const { return m_object == nullptr; }
    template <class U> bool operator<(const RefPtr<U>& other) const { return m_object < other.get(); }

private:
    static void addReferenceOf(T* object) { object->addReference(); }
    static void removeReferenceOf(T* object) { object->removeReference(); }
    static void releaseOf(T* object) { object->release(); }

    T* m_object = nullptr;
    CountFunction m_addReference = nullptr;
    CountFunction m_removeReference = nullptr;
    CountFunction m_release = nullptr;
};

} // namespace quarn::core
