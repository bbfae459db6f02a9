#pragma once

#include <string>
#include <typeinfo>

#include "quarn/core/exception.h"
#include "quarn/reflect/typeinfoptr.h"

namespace quarn::reflect {

// A type asked for by name or by type information that no registration named.
class UnreflectedTypeException : public quarn::core::Exception
{
public:
    UnreflectedTypeException(const std::string& typeName, const char* file, int line, const char* function)
        : Exception("Type '" + typeName + "' was not found in type registry!", file, line, function)
    {
    }
    UnreflectedTypeException(const std::type_info& info, const char* file, int line, const char* function)
        : Exception("Request of reflection for a unreflected type '" + demangle(info) + "'!", file, line, function)
    {
    }
};

} // namespace quarn::reflect
