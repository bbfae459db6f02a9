#pragma once

#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecomparator.h"

namespace quarn::reflect {

// Equality and order from T's operator<: equal means neither is less.
template <class T>
class TotalOrderComparator : public ValueComparator
{
public:
    bool equal(const Value& a, const Value& b) const override
    {
        const T& first = a.getReference<const T>();
        const T& second = b.getReference<const T>();
        return !(first < second) && !(second < first);
    }
    bool less(const Value& a, const Value& b) const override
    {
        return a.getReference<const T>() < b.getReference<const T>();
    }
};

} // namespace quarn::reflect
