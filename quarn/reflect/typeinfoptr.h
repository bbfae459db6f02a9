#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "quarn/core/pointer.h"

namespace quarn::core {
template <class T>
class RefPtr;
}

namespace quarn::reflect {

namespace detail {
template <class T>
struct IsRefPtr : std::false_type
{
};
template <class C>
struct IsRefPtr<quarn::core::RefPtr<C>> : std::true_type
{
};
} // namespace detail

// The identity of a program type: its type information plus the flags that
// the type information itself loses (reference, const), and a few facts that
// generic code wants at hand. It points at the type information.
class TypeInfoPtr : public quarn::core::Pointer<const std::type_info>
{
public:
    TypeInfoPtr() = default;
    TypeInfoPtr(const std::type_info* info, bool isReference, bool isPointer, bool isSmartPointer,
                bool isConst, bool isAbstract, std::uint32_t size)
        : Pointer(info), m_isReference(isReference), m_isPointer(isPointer),
          m_isSmartPointer(isSmartPointer), m_isConst(isConst), m_isAbstract(isAbstract), m_size(size)
    {
    }

    // The identity of the program type X (T, T&, const T&, T*, const T*, RefPtr<C>, void).
    template <class X>
    static TypeInfoPtr of();

    bool isReference() const { return m_isReference; }
    bool isPointer() const { return m_isPointer; }
    bool isSmartPointer() const { return m_isSmartPointer; }
    bool isConst() const { return m_isConst; }
    bool isAbstract() const { return m_isAbstract; }
    std::uint32_t size() const { return m_size; }
    // Neither pointer, nor reference, nor smart pointer.
    bool isPlain() const { return !m_isReference && !m_isPointer && !m_isSmartPointer; }

    // Type information first (by the address of its object: two objects with
    // one name stay apart), then the reference flag, then the const flag.
    bool operator<(const TypeInfoPtr& other) const
    {
        if (m_pointer != other.m_pointer)
            return std::less<const std::type_info*>()(m_pointer, other.m_pointer);
        if (m_isReference != other.m_isReference)
            return m_isReference < other.m_isReference;
        return m_isConst < other.m_isConst;
    }
    bool operator==(const TypeInfoPtr& other) const
    {
        return m_pointer == other.m_pointer && m_isReference == other.m_isReference &&
               m_isConst == other.m_isConst;
    }
    bool operator!=(const TypeInfoPtr& other) const { return !(*this == other); }

    std::string toString() const;

private:
    bool m_isReference = false;
    bool m_isPointer = false;
    bool m_isSmartPointer = false;
    bool m_isConst = false;
    bool m_isAbstract = false;
    std::uint32_t m_size = 0;
};

std::ostream& operator<<(std::ostream& out, const TypeInfoPtr& identity);

// The readable name of a type information ("quarn::reflect::Type", "int*").
std::string demangle(const std::type_info& info);

template <class X>
TypeInfoPtr TypeInfoPtr::of()
{
    if constexpr (std::is_void_v<X>) {
        return TypeInfoPtr(&typeid(void), false, false, false, std::is_const_v<X>, true, 0);
    } else if constexpr (std::is_reference_v<X>) {
        using T = std::remove_reference_t<X>;
        constexpr std::uint32_t size = sizeof(T);
        return TypeInfoPtr(&typeid(std::remove_cv_t<T>), true, false, false, std::is_const_v<T>, true, size);
    } else if constexpr (std::is_pointer_v<X>) {
        using P = std::remove_cv_t<X>;
        return TypeInfoPtr(&typeid(P), false, true, false, std::is_const_v<std::remove_pointer_t<P>>, false,
                           sizeof(P));
    } else if constexpr (detail::IsRefPtr<std::remove_cv_t<X>>::value) {
        return TypeInfoPtr(&typeid(std::remove_cv_t<X>), false, false, true, std::is_const_v<X>, false,
                           sizeof(X));
    } else {
        return TypeInfoPtr(&typeid(std::remove_cv_t<X>), false, false, false, std::is_const_v<X>,
                           std::is_abstract_v<X>, sizeof(X));
    }
}

} // namespace quarn::reflect
