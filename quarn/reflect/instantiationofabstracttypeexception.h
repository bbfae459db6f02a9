/*
 * Reports an attempt to instantiate an abstract type, naming the type; no source position is
 * passed on.
 */
#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::reflect {

class InstantiationOfAbstractTypeException : public quarn::core::Exception
{
public:
    explicit InstantiationOfAbstractTypeException(const std::string& typeName)
        : Exception("Abstract type '" + typeName + "' cannot be instantiated!")
    {
    }
};

} // namespace quarn::reflect
