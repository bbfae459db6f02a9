/*
 * Compares two boxed values with T's own ==, and answers a request for their order with an
 * exception.
 */
#pragma once

#include <stdexcept>

#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecomparator.h"

namespace quarn::reflect {

// Equality only, for types without an order.
template <class T>
class PartialOrderComparator : public ValueComparator
{
public:
    bool equal(const Value& a, const Value& b) const override
    {
        return a.getReference<const T>() == b.getReference<const T>();
    }
    bool less(const Value&, const Value&) const override
    {
        // Throwing, rather than answering false, keeps a sort from taking all values as
        // equivalent.
        throw std::runtime_error("Operator '<' not supported for type!");
    }
};

} // namespace quarn::reflect
