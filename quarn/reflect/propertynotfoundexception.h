/*
 * Reports a failed property lookup with both names in the message: "open" and "Door" give
 * "Property 'open' not found in type 'Door'!".
 */
#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::reflect {

class PropertyNotFoundException : public quarn::core::Exception
{
public:
    PropertyNotFoundException(const std::string& propertyName, const std::string& typeName, const char* file,
                              int line, const char* function)
        : Exception("Property '" + propertyName + "' not found in type '" + typeName + "'!", file, line, function)
    {
    }
};

} // namespace quarn::reflect
