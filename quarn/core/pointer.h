#pragma once

namespace quarn::core {

// A plain, non-owning pointer with the usual access operations.
template <class T> class Pointer
{
public:
    Pointer() = default;
    explicit Pointer(T* pointer) : m_pointer(pointer) {}

    T* get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    T& operator*() const { return *m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

protected:
    T* m_pointer = nullptr;
};

} // namespace quarn::core
