#pragma once

#include <functional>
#include <type_traits>

#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecomparator.h"
#include "quarn/reflect/valuecastert.h"

namespace quarn::reflect {

// Turns a reference-counting pointer value (held by value or by reference)
// into the raw pointer it holds.
template <class From, class To>
class SmartPointerCaster : public ValueCasterT<From, To>
{
    using Pointer = std::remove_cvref_t<From>;

public:
    SmartPointerCaster() : ValueCasterT<From, To>(ValueCaster::CAST_IMPLICIT) {}

    // The pointer it yields is the one the source holds, not an address
    // inside the source, so even a source held by copy may serve a
    // pointer request.
    bool canCast(const TypeInfoPtr&, const TypeInfoPtr&) const override { return true; }

    Value& cast(Value& result, const Value& source) const override
    {
        Pointer pointer = source.getValue<Pointer>();
        result.emplace(static_cast<To>(pointer.get()));
        return result;
    }
};

// Orders reference-counting pointers by the objects they hold.
template <class Pointer>
class SmartPointerComparator : public ValueComparator
{
public:
    bool equal(const Value& a, const Value& b) const override
    {
        return a.getValue<Pointer>().get() == b.getValue<Pointer>().get();
    }
    bool less(const Value& a, const Value& b) const override
    {
        return std::less<const void*>()(a.getValue<Pointer>().get(), b.getValue<Pointer>().get());
    }
};

} // namespace quarn::reflect
