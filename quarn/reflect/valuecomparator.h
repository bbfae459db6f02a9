/*
 * Declares the interface through which two values are compared for equality and order.
 */
#pragma once

namespace quarn::reflect {

class Value;

class ValueComparator
{
public:
    virtual ~ValueComparator() = default;
    virtual bool equal(const Value& a, const Value& b) const = 0;
    virtual bool less(const Value& a, const Value& b) const = 0;
};

} // namespace quarn::reflect
