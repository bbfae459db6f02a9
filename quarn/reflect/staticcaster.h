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
public:
    StaticCaster() : ValueCasterT<From, To>(ValueCaster::CAST_STATIC) {}

    Value& cast(Value& result, const Value& source) const override
    {
        if constexpr (std::is_void_v<std::remove_pointer_t<From>>) {
            result = Value(static_cast<To>(source.getAddress()));
        } else if constexpr (std::is_pointer_v<From>) {
            result = Value(static_cast<To>(source.getPointer<std::remove_pointer_t<From>>()));
        } else if constexpr (std::is_reference_v<From>) {
            result = Value::fromReference(static_cast<To>(source.getReference<std::remove_reference_t<From>>()));
        } else if constexpr (std::is_arithmetic_v<From> && std::is_arithmetic_v<To>) {
            result.emplace(detail::numericCast<To>(source.getValue<From>()));
        } else {
            result = Value(static_cast<To>(source.getValue<From>()));
        }
        return result;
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
