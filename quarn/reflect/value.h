#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "quarn/core/refptr.h"
#include "quarn/reflect/genericboxedvaluestorage.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/reflect/typeof.h"

namespace quarn::core {
class RefCounted;
}

namespace quarn::reflect {

class Type;
class ValueReader;
class ValueWriter;

namespace detail {
[[noreturn]] void throwTypedNullPointerException(const Type* type);
} // namespace detail

// A type-erased value: an owned boxed object, the type it was boxed as and,
// where the box knows it, the most derived type of the object. Small boxes
// (pointers, references, small plain data) live in the value's own room;
// the others on the heap.
class Value
{
public:
    Value() : m_staticType(TypeRegistry::instance().voidType()) {}
    Value(const Value& other) : m_staticType(other.m_staticType), m_dynamicType(other.m_dynamicType)
    {
        if (other.m_storage)
            m_storage = other.m_storage->cloneInto(m_room);
    }
    Value(Value&& other) noexcept : m_staticType(other.m_staticType), m_dynamicType(other.m_dynamicType)
    {
        take(other);
    }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept
    {
        if (this != &other) {
            BoxedValueStorage* old = heapStorage();
            m_storage = nullptr;
            m_staticType = other.m_staticType;
            m_dynamicType = other.m_dynamicType;
            take(other);
            delete old;
        }
        return *this;
    }
    ~Value() { delete heapStorage(); }

    // Replaces the held object by the datum, boxed as the constructor would
    // box it, without a temporary value.
    template <class T>
    Value& emplace(T&& datum)
    {
        using Box = BoxFor<std::remove_cvref_t<T>>;
        if constexpr (detail::storedInline<Box>) {
            // The datum may be an object inside this value's own room (then
            // it is plain data, cheap to copy out first) or its heap box.
            std::remove_cvref_t<T> copy(std::forward<T>(datum));
            BoxedValueStorage* old = heapStorage();
            build<Box>(std::move(copy));
            delete old;
        } else {
            BoxedValueStorage* old = heapStorage();
            auto* box = new Box(std::forward<T>(datum));
            m_storage = nullptr; // forgets a room box: its data needs no destructor
            adopt<Box>(box);
            delete old;
        }
        return *this;
    }

    // Boxes by the declared form of the datum: a pointer by pointer, anything
    // else by copy (a RefPtr keeps one reference on its object).
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Value> && !std::is_array_v<std::remove_reference_t<T>> &&
                 !std::is_function_v<std::remove_reference_t<T>> &&
                 !std::is_convertible_v<std::remove_cvref_t<T>, const BoxedValueStorage*>)
    Value(T&& datum)
    {
        build<BoxFor<std::remove_cvref_t<T>>>(std::forward<T>(datum));
    }
    // A text literal is boxed as the pointer to its characters.
    template <std::size_t N>
    Value(const char (&text)[N]) : Value(static_cast<const char*>(text))
    {
    }

    // Boxes a reference to the object (T may be const); the object must outlive the value.
    template <class T>
    static Value fromReference(T& object)
    {
        Value value(Adopt{}, nullptr);
        value.build<GenericBoxedValueStorage<T&>>(object);
        return value;
    }
    // Adopts a storage made elsewhere.
    static Value fromStorage(BoxedValueStorage* storage) { return Value(Adopt(), storage); }

    bool empty() const { return m_storage == nullptr; }
    Type* type() const { return m_staticType; }
    Type* dynamicType() const { return m_dynamicType ? m_dynamicType : m_staticType; }
    // The dynamic type, or the type it is a variant of.
    Type* effectiveType() const;
    bool isNullPointer() const { return m_storage && !m_storage->getAddress(); }
    void* getAddress() const { return m_storage ? m_storage->getAddress() : nullptr; }
    const BoxedValueStorage* storage() const { return m_storage; }

    Value conversion(const TypeInfoPtr& target) const;
    // The conversion of a plain number into the plain arithmetic target,
    // written to `out` without boxing. False when the value is no plain
    // number or its caster works only on boxes; conversion() then gives
    // the answer, or the error, as always.
    bool convertNumber(const TypeInfoPtr& target, void* out) const;
    // The object pointer that conversion() to the pointer type `target`
    // would hold, without boxing it. False when the caster cannot answer
    // without a box; conversion() then gives the answer, or the error.
    bool convertPointer(const TypeInfoPtr& target, void*& out) const;
    Value& convert(const TypeInfoPtr& target);

    ValueReader* getReader() const;
    ValueWriter* getWriter() const;
    std::string toString() const;
    void fromString(const std::string& text);

    bool equals(const Value& other) const;
    static bool isSame(const Value& a, const Value& b);
    bool operator<(const Value& other) const;
    int compare(const Value& other) const;
    Value cloneValue() const;
    quarn::core::RefCounted* getRefCounted() const;

    // Typed access: the storage shapes first, a conversion when none fits.
    template <class T>
    T* getPointer() const;
    template <class T>
    T& getReference() const;
    template <class T>
    T getValue() const;

private:
    struct Adopt
    {
    };
    template <class D>
    using BoxFor = std::conditional_t<std::is_pointer_v<D>, PointerBoxedValueStorage<D>, GenericBoxedValueStorage<D>>;

    Value(Adopt, BoxedValueStorage* storage)
    {
        if (storage)
            adopt(storage);
    }
    void adopt(BoxedValueStorage* storage)
    {
        m_storage = storage;
        m_staticType = storage->getStaticType();
        m_dynamicType = storage->getDynamicType();
    }
    // The box's own answers, without a virtual call.
    template <class Box>
    void adopt(Box* box)
    {
        m_storage = box;
        m_staticType = box->Box::getStaticType();
        m_dynamicType = box->Box::getDynamicType();
    }
    // Boxes the datum in the room when the box fits there, else on the heap;
    // whatever the value held before is no longer referred to.
    template <class Box, class T>
    void build(T&& datum)
    {
        if constexpr (detail::storedInline<Box>)
            adopt<Box>(::new (static_cast<void*>(m_room)) Box(std::forward<T>(datum)));
        else
            adopt<Box>(new Box(std::forward<T>(datum)));
    }
    bool isInline() const { return static_cast<const void*>(m_storage) == static_cast<const void*>(m_room); }
    // The box to delete when the value lets go: none for a room box, whose
    // data needs no destructor.
    BoxedValueStorage* heapStorage() const { return isInline() ? nullptr : m_storage; }
    // Takes other's box (copying a room box into this room) and leaves
    // other empty; the types are set by the caller.
    void take(Value& other) noexcept
    {
        if (other.isInline())
            m_storage = other.m_storage->cloneInto(m_room);
        else
            m_storage = other.m_storage;
        other.m_storage = nullptr;
        other.m_dynamicType = nullptr;
        other.m_staticType = TypeRegistry::instance().voidType();
    }
    template <class T>
    T* getPointerConverted() const;
    template <class T>
    T& getReferenceConverted() const;

    BoxedValueStorage* m_storage = nullptr;
    Type* m_staticType = nullptr;
    Type* m_dynamicType = nullptr;
    alignas(void*) unsigned char m_room[BoxedValueStorage::INLINE_SIZE];
};

namespace detail {

// The storage shapes that yield a U* (U not const): the view or the
// primary as U&, the primary as U*.
template <class U>
inline bool findMutable(const BoxedValueStorage* storage, U*& out)
{
    const ValueStorage* view = storage->view();
    const ValueStorage* primary = storage->primary();
    if (view && view->is<U&>()) {
        out = static_cast<const GenericValueStorage<U&>*>(view)->address();
        return true;
    }
    if (primary->is<U&>()) {
        out = static_cast<const GenericValueStorage<U&>*>(primary)->address();
        return true;
    }
    if (primary->is<U*>()) {
        out = static_cast<const GenericValueStorage<U*>*>(primary)->pointer();
        return true;
    }
    return false;
}

// The shapes that yield a const U*: those above, and the const forms. A
// storage has one primary shape, so testing the const ones last changes no answer.
template <class U>
inline bool findConst(const BoxedValueStorage* storage, const U*& out)
{
    U* object;
    if (findMutable<U>(storage, object)) {
        out = object;
        return true;
    }
    const ValueStorage* primary = storage->primary();
    if (primary->is<const U&>()) {
        out = static_cast<const GenericValueStorage<const U&>*>(primary)->address();
        return true;
    }
    if (primary->is<const U*>()) {
        out = static_cast<const GenericValueStorage<const U*>*>(primary)->pointer();
        return true;
    }
    return false;
}

template <class T>
inline bool findDirect(const BoxedValueStorage* storage, T*& out)
{
    if (!storage)
        return false;
    if constexpr (std::is_const_v<T>)
        return findConst<std::remove_const_t<T>>(storage, out);
    else
        return findMutable<T>(storage, out);
}

[[noreturn]] void throwConversionFailure(const Value& value, const TypeInfoPtr& target);

template <class T>
struct ValueGetter
{
    static T get(const Value& value)
    {
        const T* object = nullptr;
        if (findDirect<const T>(value.storage(), object)) {
            if (!object)
                throwTypedNullPointerException(value.type());
            return *object;
        }
        if constexpr (std::is_arithmetic_v<T>) {
            T number;
            if (value.convertNumber(TypeInfoPtr::of<T>(), &number))
                return number;
        }
        Value converted = value.conversion(TypeInfoPtr::of<T>());
        if (!findDirect<const T>(converted.storage(), object))
            throwConversionFailure(value, TypeInfoPtr::of<T>());
        if (!object)
            throwTypedNullPointerException(value.type());
        return *object;
    }
};

template <>
struct ValueGetter<Value>
{
    static Value get(const Value& value) { return value; }
};

template <class C>
struct ValueGetter<quarn::core::RefPtr<C>>
{
    using Pointer = quarn::core::RefPtr<C>;

    static bool find(const BoxedValueStorage* storage, Pointer& out)
    {
        if (!storage)
            return false;
        const ValueStorage* primary = storage->primary();
        if (primary->is<Pointer>()) {
            out = static_cast<const GenericValueStorage<Pointer>*>(primary)->datum();
            return true;
        }
        if (primary->is<const Pointer&>()) {
            out = *static_cast<const GenericValueStorage<const Pointer&>*>(primary)->address();
            return true;
        }
        if (primary->is<Pointer&>()) {
            out = *static_cast<const GenericValueStorage<Pointer&>*>(primary)->address();
            return true;
        }
        C* object = nullptr;
        if (findMutable<C>(storage, object)) {
            out = Pointer(object);
            return true;
        }
        return false;
    }

    static Pointer get(const Value& value)
    {
        Pointer result(static_cast<C*>(nullptr));
        if (value.empty() || find(value.storage(), result))
            return result;
        Value converted = value.conversion(TypeInfoPtr::of<Pointer>());
        if (!find(converted.storage(), result))
            throwConversionFailure(value, TypeInfoPtr::of<Pointer>());
        return result;
    }
};

} // namespace detail

template <class T>
T* Value::getPointer() const
{
    if (!m_storage)
        return nullptr;
    T* object;
    if (detail::findDirect<T>(m_storage, object)) [[likely]]
        return object;
    return getPointerConverted<T>();
}

template <class T>
T* Value::getPointerConverted() const
{
    // An up-cast through the registered casters, the common case of a
    // setter called on an object of a derived class, needs no box.
    void* address;
    if (convertPointer(TypeInfoPtr::of<T*>(), address))
        return static_cast<T*>(address);
    Value converted = conversion(TypeInfoPtr::of<T*>());
    T* object;
    if (!detail::findDirect<T>(converted.m_storage, object))
        detail::throwConversionFailure(*this, TypeInfoPtr::of<T*>());
    return object;
}

template <class T>
T& Value::getReference() const
{
    T* object;
    if (detail::findDirect<T>(m_storage, object)) [[likely]] {
        if (!object)
            detail::throwTypedNullPointerException(m_staticType);
        return *object;
    }
    return getReferenceConverted<T>();
}

template <class T>
T& Value::getReferenceConverted() const
{
    Value converted = conversion(TypeInfoPtr::of<T&>());
    T* object;
    if (!detail::findDirect<T>(converted.m_storage, object))
        detail::throwConversionFailure(*this, TypeInfoPtr::of<T&>());
    if (!object)
        detail::throwTypedNullPointerException(m_staticType);
    return *object;
}

template <class T>
T Value::getValue() const
{
    return detail::ValueGetter<std::remove_cv_t<T>>::get(*this);
}

} // namespace quarn::reflect
