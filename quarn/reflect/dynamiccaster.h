#pragma once

#include <type_traits>
#include <typeinfo>

#include "quarn/reflect/typeconversionexception.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecastert.h"

namespace quarn::reflect {

// A checked down-cast of a pointer or reference. An object of another
// class fails the conversion instead of yielding a wrong pointer.
template <class From, class To>
class DynamicCaster : public ValueCasterT<From, To>
{
public:
    DynamicCaster() : ValueCasterT<From, To>(ValueCaster::CAST_DYNAMIC) {}

    Value& cast(Value& result, const Value& source) const override
    {
        if constexpr (std::is_pointer_v<From>) {
            auto* object = source.getPointer<std::remove_pointer_t<From>>();
            To target = dynamic_cast<To>(object);
            if (object && !target)
                throw TypeConversionException(source, TypeInfoPtr::of<To>());
            result = Value(target);
        } else {
            auto& object = source.getReference<std::remove_reference_t<From>>();
            auto* target = dynamic_cast<std::remove_reference_t<To>*>(&object);
            if (!target)
                throw TypeConversionException(source, TypeInfoPtr::of<To>());
            result = Value::fromReference(*target);
        }
        return result;
    }
};

} // namespace quarn::reflect
