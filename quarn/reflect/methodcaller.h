#pragma once

#include "quarn/reflect/parameter.h"

namespace quarn::reflect {

class Type;
class Value;

// Calls one bound function with an object and argument values.
class MethodCaller
{
public:
    virtual ~MethodCaller() = default;
    virtual Value& call(Value& result, const Value& object, const Value* arguments, int count) const = 0;
    virtual Type* getReturnType() const = 0;
    virtual void getParameters(ParameterList& parameters) const = 0;
};

} // namespace quarn::reflect
