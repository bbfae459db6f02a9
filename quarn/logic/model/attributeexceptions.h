/*
 * Errors for a missing attribute and for a name added twice; each message quotes the name, as in
 * Attribute not found in entity: 'speed'.
 */
#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::logic::model {

class AttributeNotFoundException : public quarn::core::Exception
{
public:
    explicit AttributeNotFoundException(const std::string& name)
        : quarn::core::Exception("Attribute not found in entity: '" + name + "'")
    {
    }
};

class AttributeAlreadyExistsException : public quarn::core::Exception
{
public:
    explicit AttributeAlreadyExistsException(const std::string& name)
        : quarn::core::Exception("Attribute already exists in entity: '" + name + "'")
    {
    }
};

} // namespace quarn::logic::model
