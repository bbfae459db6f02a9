/*
 * Builds the messages for a failed constructor look-up. The public constructor wraps a type name
 * in its sentence, while the two factories compose a whole message and pass it through a private
 * constructor.
 */
#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::reflect {

class ConstructorNotFoundException : public quarn::core::Exception
{
public:
    // No constructor takes the given arguments.
    explicit ConstructorNotFoundException(const std::string& typeName)
        : Exception("No compatible constructor for type '" + typeName + "' found!")
    {
    }

    static ConstructorNotFoundException noDefaultConstructor(const std::string& typeName)
    {
        return ConstructorNotFoundException(Message(), "No default constructor in type " + typeName + "!");
    }
    static ConstructorNotFoundException ambiguous(const std::string& type, const std::string& argument)
    {
        return ConstructorNotFoundException(Message(), "Ambiguous constructors for type '" + type +
                                                           "' and argument '" + argument + "'!");
    }

private:
    // An empty tag that marks the string as a finished message; without it, the text would be
    // taken for a type name and wrapped again.
    struct Message
    {
    };
    ConstructorNotFoundException(Message, const std::string& message) : Exception(message) {}
};

} // namespace quarn::reflect
