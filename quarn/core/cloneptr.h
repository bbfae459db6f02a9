#pragma once

#include <utility>

namespace quarn::core {

// Owning holder that copies its object through a clone function, so classes
// can keep private implementation records (possibly of incomplete types in
// their headers) and still be copyable.
template <class T> class ClonePtr
{
public:
    using CloneFunction = T* (*)(const T*);
    using DeleteFunction = void (*)(T*);

    ClonePtr() = default;
    explicit ClonePtr(T* object, CloneFunction clone = &cloneOf, DeleteFunction destroy = &deleteOf)
        : m_object(object), m_clone(clone), m_delete(destroy)
    {
    }
    ClonePtr(const ClonePtr& other)
        : m_object(other.m_clone(other.m_object)), m_clone(other.m_clone), m_delete(other.m_delete)
    {
    }
    ClonePtr(ClonePtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_clone(other.m_clone), m_delete(other.m_delete)
    {
    }
    ~ClonePtr() { m_delete(m_object); }

    ClonePtr& operator=(ClonePtr other) noexcept
    {
        swap(other);
        return *this;
    }

    void swap(ClonePtr& other) noexcept
    {
        std::swap(m_object, other.m_object);
        std::swap(m_clone, other.m_clone);
        std::swap(m_delete, other.m_delete);
    }

    // Replaces the object, destroying the old one.
    void reset(T* object = nullptr)
    {
        T* old = std::exchange(m_object, object);
        m_delete(old);
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    static T* cloneOf(const T* object) { return object ? new T(*object) : nullptr; }
    static void deleteOf(T* object) { delete object; }

    T* m_object = nullptr;
    CloneFunction m_clone = &cloneOf;
    DeleteFunction m_delete = &deleteOf;
};

} // namespace quarn::core
