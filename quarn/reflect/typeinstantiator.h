#pragma once

#include "quarn/reflect/parameter.h"

namespace quarn::reflect {

class Value;

// Creates an object of one class from argument values.
class TypeInstantiator
{
public:
    virtual ~TypeInstantiator() = default;
    virtual Value& instantiate(Value& result, const Value* arguments, int count) const = 0;
    virtual void getParameters(ParameterList& parameters) const = 0;
};

} // namespace quarn::reflect
