#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::reflect {

class Value;

class PropertyWriteException : public quarn::core::Exception
{
public:
    PropertyWriteException(const Value& owner, const std::string& propertyName, const char* file, int line,
                           const char* function);

    // The owner's readable "name" and ".", else its type name and "::".
    static std::string describeOwner(const Value& owner);
};

} // namespace quarn::reflect
