#pragma once

#include <stdexcept>
#include <string>

namespace quarn::reflect {

// A standard runtime error, so that handlers of those catch it.
class MethodNotFoundException : public std::runtime_error
{
public:
    MethodNotFoundException(const std::string& methodName, const std::string& typeName)
        : std::runtime_error("Method '" + methodName + "' not found in type '" + typeName + "'!")
    {
    }
};

} // namespace quarn::reflect
