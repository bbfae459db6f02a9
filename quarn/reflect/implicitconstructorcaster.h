#pragma once

#include <string>
#include <type_traits>

#include "quarn/reflect/typeconversionexception.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecastert.h"

namespace quarn::reflect {

// Makes a new To from the source's From. To Value, a pointer or reference
// is boxed again as itself (the same object, typed as the form).
template <class From, class To>
class ImplicitConstructorCaster : public ValueCasterT<From, To>
{
public:
    ImplicitConstructorCaster() : ValueCasterT<From, To>(ValueCaster::CAST_IMPLICIT) {}

    Value& cast(Value& result, const Value& source) const override
    {
        if constexpr (std::is_same_v<To, Value> && std::is_void_v<std::remove_pointer_t<From>>) {
            result = Value(static_cast<From>(source.getAddress()));
        } else if constexpr (std::is_same_v<To, Value> && std::is_pointer_v<From>) {
            result = Value(source.getPointer<std::remove_pointer_t<From>>());
        } else if constexpr (std::is_same_v<To, Value> && std::is_reference_v<From>) {
            result = Value::fromReference(source.getReference<std::remove_reference_t<From>>());
        } else if constexpr (std::is_same_v<From, const char*> && std::is_same_v<To, std::string>) {
            const char* text = source.getPointer<const char>();
            // A null text has no characters to copy.
            if (!text)
                throw TypeConversionException(source, TypeInfoPtr::of<std::string>());
            result = Value(std::string(text));
        } else if constexpr (std::is_pointer_v<From>) {
            result = Value(To(source.getPointer<std::remove_pointer_t<From>>()));
        } else if constexpr (std::is_reference_v<From>) {
            result = Value(To(source.getReference<std::remove_reference_t<From>>()));
        } else {
            result = Value(To(source.getValue<From>()));
        }
        return result;
    }
};

} // namespace quarn::reflect
