#pragma once

#include <utility>

#include "quarn/reflect/valuestorage.h"

namespace quarn::reflect {

// Holds one datum of the form X: a copy (T), an address (T&, const T&) or a
// pointer (T*, const T*). Every form is a class of its own.
template <class X>
class GenericValueStorage : public ValueStorage
{
public:
    explicit GenericValueStorage(const X& datum) : ValueStorage(&detail::storageTag<X>), m_datum(datum) {}
    explicit GenericValueStorage(X&& datum) : ValueStorage(&detail::storageTag<X>), m_datum(std::move(datum)) {}
    GenericValueStorage(const GenericValueStorage& other) = default;

    X& datum() { return m_datum; }
    const X& datum() const { return m_datum; }
    X* address() const { return const_cast<X*>(&m_datum); }

private:
    X m_datum;
};

template <class T>
class GenericValueStorage<T&> : public ValueStorage
{
public:
    explicit GenericValueStorage(T* address) : ValueStorage(&detail::storageTag<T&>), m_address(address) {}
    GenericValueStorage(const GenericValueStorage& other) = default;

    T* address() const { return m_address; }

private:
    T* m_address;
};

template <class T>
class GenericValueStorage<T*> : public ValueStorage
{
public:
    explicit GenericValueStorage(T* pointer) : ValueStorage(&detail::storageTag<T*>), m_pointer(pointer) {}
    GenericValueStorage(const GenericValueStorage& other) = default;

    T* pointer() const { return m_pointer; }
    T* address() const { return m_pointer; }

private:
    T* m_pointer;
};

} // namespace quarn::reflect
