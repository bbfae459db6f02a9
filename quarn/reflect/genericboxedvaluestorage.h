/*
 * Implements the boxes behind a value, one class template for each way of holding: copy,
 * reference, pointer or reference-counting pointer. A box embeds its storages as members and
 * points m_primary, and m_view where it has one, at them, so those pointers are right only for the
 * box that set them. That is why the copy constructors are written out and set the pointers again,
 * and why both clone functions go through them. The static type comes from the template argument,
 * the dynamic type from the object held at the time of the call.
 */
#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "quarn/core/refptr.h"
#include "quarn/reflect/genericvaluestorage.h"
#include "quarn/reflect/typeof.h"

namespace quarn::reflect {

namespace detail {
// The registered type of the object's own class (for classes with virtual
// functions) or of T; null when the registry does not know it.
template <class T>
Type* runtimeTypeOf(T* object)
{
    using U = std::remove_cv_t<T>;
    // typeid of a dereferenced pointer yields the object's own class only for polymorphic types;
    // with a Derived behind a Base*, the look-up is for Derived. A null pointer would make that
    // typeid throw std::bad_typeid, so callers test for null first.
    if constexpr (std::is_polymorphic_v<U>)
        return TypeRegistry::instance().getObjectTypeByInfo(typeid(*object));
    else
        return TypeRegistry::instance().getObjectTypeByInfo(typeid(U));
}

// Strips const and volatile so that boxes of const objects fit the untyped getAddress(); constness
// is then known only from the static type.
inline void* untypedAddress(const volatile void* address) { return const_cast<void*>(address); }
} // namespace detail

// Boxes a copy of a T; the reference view refers to that copy.
template <class T>
class GenericBoxedValueStorage : public BoxedValueStorage
{
public:
    // The view takes the address of the copy inside this box, not of the caller's datum, which may
    // be gone once the constructor returns.
    explicit GenericBoxedValueStorage(const T& datum) : m_primaryStorage(datum), m_viewStorage(m_primaryStorage.address())
    {
        link();
    }
    explicit GenericBoxedValueStorage(T&& datum)
        : m_primaryStorage(std::move(datum)), m_viewStorage(m_primaryStorage.address())
    {
        link();
    }
    // A defaulted copy would copy the view's address too, leaving the new box's view on the old
    // box's datum, and dangling once that box is destroyed.
    GenericBoxedValueStorage(const GenericBoxedValueStorage& other)
        : BoxedValueStorage(other), m_primaryStorage(other.m_primaryStorage), m_viewStorage(m_primaryStorage.address())
    {
        link();
    }

    static constexpr bool TRIVIAL_DATA = std::is_trivially_copyable_v<T>;

    GenericBoxedValueStorage* clone() const override { return new GenericBoxedValueStorage(*this); }
    BoxedValueStorage* cloneInto(void* place) const override { return detail::cloneBox(*this, place); }
    Type* getStaticType() const override { return typeOf<T>(); }
    // A copy is exactly a T, so there is no more derived class to report.
    Type* getDynamicType() const override { return nullptr; }
    // Points into the box itself: a clone answers with a different address, and the address dies
    // with the box.
    void* getAddress() const override { return m_primaryStorage.address(); }

private:
    void link()
    {
        m_primary = &m_primaryStorage;
        m_view = &m_viewStorage;
    }

    // Must stay declared before the view: members are initialized in declaration order, and the
    // view's initializer uses this one.
    GenericValueStorage<T> m_primaryStorage;
    GenericValueStorage<T&> m_viewStorage;
};

// Boxes a reference (T may be const); there is no view.
template <class T>
class GenericBoxedValueStorage<T&> : public BoxedValueStorage
{
public:
    // Keeps only the address, so the referenced object must outlive this box and its clones.
    explicit GenericBoxedValueStorage(T& object) : m_primaryStorage(&object) { m_primary = &m_primaryStorage; }
    GenericBoxedValueStorage(const GenericBoxedValueStorage& other)
        : BoxedValueStorage(other), m_primaryStorage(other.m_primaryStorage)
    {
        m_primary = &m_primaryStorage;
    }

    // True even when T itself is not trivially copyable, since the box holds an address and never
    // destroys the object.
    static constexpr bool TRIVIAL_DATA = true;

    GenericBoxedValueStorage* clone() const override { return new GenericBoxedValueStorage(*this); }
    BoxedValueStorage* cloneInto(void* place) const override { return detail::cloneBox(*this, place); }
    Type* getStaticType() const override { return typeOf<T&>(); }
    Type* getDynamicType() const override { return detail::runtimeTypeOf(m_primaryStorage.address()); }
    void* getAddress() const override { return detail::untypedAddress(m_primaryStorage.address()); }

private:
    GenericValueStorage<T&> m_primaryStorage;
};

// Boxes a pointer (T may be const), null included; the view is made from the pointer.
template <class P>
class PointerBoxedValueStorage;

template <class T>
class PointerBoxedValueStorage<T*> : public BoxedValueStorage
{
public:
    explicit PointerBoxedValueStorage(T* pointer) : m_primaryStorage(pointer), m_viewStorage(pointer) { link(); }
    // Both storages receive the same pointer, so the copy shares the object and does not own it.
    PointerBoxedValueStorage(const PointerBoxedValueStorage& other)
        : BoxedValueStorage(other), m_primaryStorage(other.m_primaryStorage), m_viewStorage(m_primaryStorage.pointer())
    {
        link();
    }

    static constexpr bool TRIVIAL_DATA = true;

    PointerBoxedValueStorage* clone() const override { return new PointerBoxedValueStorage(*this); }
    BoxedValueStorage* cloneInto(void* place) const override { return detail::cloneBox(*this, place); }
    Type* getStaticType() const override { return typeOf<T*>(); }
    Type* getDynamicType() const override
    {
        T* pointer = m_primaryStorage.pointer();
        // Null has no object to ask, and runtimeTypeOf would dereference it.
        return pointer ? detail::runtimeTypeOf(pointer) : nullptr;
    }
    // The address of the object pointed to, not of the stored pointer; null for a null pointer.
    void* getAddress() const override { return detail::untypedAddress(m_primaryStorage.pointer()); }

private:
    void link()
    {
        m_primary = &m_primaryStorage;
        m_view = &m_viewStorage;
    }

    GenericValueStorage<T*> m_primaryStorage;
    // Holds a null address when the pointer is null, so it must not be turned into a reference
    // unchecked.
    GenericValueStorage<T&> m_viewStorage;
};

// Untyped pointers have no object to view.
template <class V>
    requires std::is_void_v<V>
class PointerBoxedValueStorage<V*> : public BoxedValueStorage
{
public:
    // Sets m_primary alone: a reference to void cannot exist, so no view storage could be formed.
    explicit PointerBoxedValueStorage(V* pointer) : m_primaryStorage(pointer) { m_primary = &m_primaryStorage; }
    PointerBoxedValueStorage(const PointerBoxedValueStorage& other)
        : BoxedValueStorage(other), m_primaryStorage(other.m_primaryStorage)
    {
        m_primary = &m_primaryStorage;
    }

    static constexpr bool TRIVIAL_DATA = true;

    PointerBoxedValueStorage* clone() const override { return new PointerBoxedValueStorage(*this); }
    BoxedValueStorage* cloneInto(void* place) const override { return detail::cloneBox(*this, place); }
    Type* getStaticType() const override { return typeOf<V*>(); }
    // Without a class behind the pointer there is nothing for typeid to examine.
    Type* getDynamicType() const override { return nullptr; }
    void* getAddress() const override { return detail::untypedAddress(m_primaryStorage.pointer()); }

private:
    GenericValueStorage<V*> m_primaryStorage;
};

// What every reference-counting box shares: the dynamic type and address of the held object.
template <class R>
class RefPtrBoxedValueStorage : public BoxedValueStorage
{
public:
    Type* getDynamicType() const override
    {
        // Asks the derived box at each call, so the answer follows the pointer if it is changed
        // through the view.
        auto* object = heldPointer().get();
        return object ? detail::runtimeTypeOf(object) : nullptr;
    }
    void* getAddress() const override { return detail::untypedAddress(heldPointer().get()); }

protected:
    RefPtrBoxedValueStorage() = default;
    RefPtrBoxedValueStorage(const RefPtrBoxedValueStorage& other) : BoxedValueStorage(other) {}
    // Must not be called from this class's constructors: the derived box that stores the pointer
    // does not exist yet.
    virtual const R& heldPointer() const = 0;
};

// Boxes a copy of a reference-counting pointer: one more reference on the object.
template <class C>
class GenericBoxedValueStorage<quarn::core::RefPtr<C>> : public RefPtrBoxedValueStorage<quarn::core::RefPtr<C>>
{
    using Pointer = quarn::core::RefPtr<C>;

public:
    // The view refers to the stored RefPtr itself, whereas getAddress() gives the object the
    // RefPtr points to.
    explicit GenericBoxedValueStorage(const Pointer& pointer)
        : m_primaryStorage(pointer), m_viewStorage(m_primaryStorage.address())
    {
        link();
    }
    GenericBoxedValueStorage(const GenericBoxedValueStorage& other)
        : RefPtrBoxedValueStorage<Pointer>(other), m_primaryStorage(other.m_primaryStorage),
          m_viewStorage(m_primaryStorage.address())
    {
        link();
    }

    // Holding a reference needs the destructor to give it back.
    static constexpr bool TRIVIAL_DATA = false;

    GenericBoxedValueStorage* clone() const override { return new GenericBoxedValueStorage(*this); }
    BoxedValueStorage* cloneInto(void* place) const override { return detail::cloneBox(*this, place); }
    Type* getStaticType() const override { return typeOf<Pointer>(); }

protected:
    const Pointer& heldPointer() const override { return m_primaryStorage.datum(); }

private:
    void link()
    {
        // The base depends on C, so its members are found only through this->.
        this->m_primary = &m_primaryStorage;
        this->m_view = &m_viewStorage;
    }

    GenericValueStorage<Pointer> m_primaryStorage;
    GenericValueStorage<Pointer&> m_viewStorage;
};

} // namespace quarn::reflect
