/*
 * Converts by static_cast along several paths: cast makes a new Value, while castPointer,
 * castAddress and castNumber write the bare result through a raw pointer. The branch is picked at
 * compile time from the two types, and a raw path that does not fit them falls back to the
 * ValueCaster base. Pointers are brought to their typed form first, since an up-cast may move the
 * address.
 */
#pragma once

#include <type_traits>

#include "quarn/reflect/numericcast.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecastert.h"

namespace quarn::reflect {

// A static conversion: up-casts and const-adding casts of pointers and
// references (same object, nothing copied), and numeric conversions of
// values (a new value).
template <class From, class To>
class StaticCaster : public ValueCasterT<From, To>
{
    static constexpr bool castsPointers =
        std::is_pointer_v<From> && std::is_pointer_v<To> && !std::is_void_v<std::remove_pointer_t<From>>;

    template <class P>
    static void* untyped(P* pointer)
    {
        // A plain void* cannot carry const, so whoever reads the result must take that from the
        // target type.
        return const_cast<void*>(static_cast<const volatile void*>(pointer));
    }

public:
    StaticCaster() : ValueCasterT<From, To>(ValueCaster::CAST_STATIC) {}

    Value& cast(Value& result, const Value& source) const override
    {
        // Void pointers come first, as they are pointers too and would otherwise match the next
        // branch.
        if constexpr (std::is_void_v<std::remove_pointer_t<From>>) {
            result = Value(static_cast<To>(source.getAddress()));
        } else if constexpr (std::is_pointer_v<From>) {
            result = Value(static_cast<To>(source.getPointer<std::remove_pointer_t<From>>()));
        } else if constexpr (std::is_reference_v<From>) {
            result = Value::fromReference(static_cast<To>(source.getReference<std::remove_reference_t<From>>()));
        } else if constexpr (std::is_arithmetic_v<From> && std::is_arithmetic_v<To>) {
            result.emplace(detail::numericCast<To>(source.getValue<From>()));
        } else {
            // Enumerations land here, since they are not arithmetic types: a cast to int reads the
            // enumeration value and stores an int.
            result = Value(static_cast<To>(source.getValue<From>()));
        }
        return result;
    }

    bool castPointer(const Value& source, void*& target) const override
    {
        if constexpr (castsPointers) {
            std::remove_pointer_t<From>* object;
            // The target is left untouched when the storage yields no such pointer.
            if (!detail::findDirect(source.storage(), object))
                return false;
            target = untyped(static_cast<To>(object));
            return true;
        } else {
            return ValueCaster::castPointer(source, target);
        }
    }

    bool castAddress(void* source, void*& target) const override
    {
        if constexpr (castsPointers) {
            // The source must be the address of a From object: if the base starts 16 bytes into
            // it, 0x1000 becomes 0x1010, and null stays null.
            target = untyped(static_cast<To>(static_cast<From>(source)));
            return true;
        } else {
            return ValueCaster::castAddress(source, target);
        }
    }

    bool castNumber(const void* source, void* target) const override
    {
        if constexpr (std::is_arithmetic_v<From> && std::is_arithmetic_v<To>) {
            *static_cast<To*>(target) = detail::numericCast<To>(*static_cast<const From*>(source));
            return true;
        } else {
            return ValueCaster::castNumber(source, target);
        }
    }
};

} // namespace quarn::reflect
