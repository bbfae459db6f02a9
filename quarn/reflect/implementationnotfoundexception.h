/*
 * Reports that no implementation was found for a type, together with the source position passed
 * in. The type is given either as ready text or as a type_info.
 */
#pragma once

#include <string>
#include <typeinfo>

#include "quarn/core/exception.h"
#include "quarn/reflect/typeinfoptr.h"

namespace quarn::reflect {

class ImplementationNotFoundException : public quarn::core::Exception
{
public:
    ImplementationNotFoundException(const std::string& typeName, const char* file, int line, const char* function)
        : Exception("No implementation found for abstract type '" + typeName + "'!", file, line, function)
    {
    }
    // Uses demangle because the name a type_info carries may be in the compiler's encoded form.
    ImplementationNotFoundException(const std::type_info& info, const char* file, int line, const char* function)
        : Exception("No implementation found for type '" + demangle(info) + "'!", file, line, function)
    {
    }
};

} // namespace quarn::reflect
