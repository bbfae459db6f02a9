#pragma once

#include "quarn/core/exception.h"
#include "quarn/reflect/typeinfoptr.h"

namespace quarn::reflect {

class Value;

class TypeConversionException : public quarn::core::Exception
{
public:
    // The value cannot become the target identity.
    TypeConversionException(const Value& value, const TypeInfoPtr& target);
    // The value is empty.
    TypeConversionException(const char* file, int line, const char* function)
        : Exception("Cannot convert empty value!", file, line, function)
    {
    }
};

} // namespace quarn::reflect
