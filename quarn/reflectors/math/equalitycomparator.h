/*
 * Adapts a plain equality function, fixed at compile time as a template argument, to the
 * comparator interface of the reflection system.
 */
#pragma once

#include <stdexcept>

#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecomparator.h"

namespace quarn::mathreflectors {

// Math values are equal or not, never ordered; floats compare exactly.
template <class T, bool (*Equal)(const T&, const T&)>
class EqualityComparator : public quarn::reflect::ValueComparator
{
public:
    bool equal(const quarn::reflect::Value& a, const quarn::reflect::Value& b) const override
    {
        return Equal(a.getReference<const T>(), b.getReference<const T>());
    }
    // Throws whatever the arguments are, so two equal values throw as well instead of giving
    // false.
    bool less(const quarn::reflect::Value&, const quarn::reflect::Value&) const override
    {
        throw std::runtime_error("Operator '<' not supported for type!");
    }
};

} // namespace quarn::mathreflectors
