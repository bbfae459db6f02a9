/*
 * Builds the message of a failed property write, naming the owner by its own "name" property where
 * that can be read and by its type otherwise.
 */
#include "quarn/reflect/propertywriteexception.h"

#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

PropertyWriteException::PropertyWriteException(const Value& owner, const std::string& propertyName,
                                               const char* file, int line, const char* function)
    : Exception("Property '" + describeOwner(owner) + propertyName + "' cannot be written!", file, line, function)
{
}

std::string PropertyWriteException::describeOwner(const Value& owner)
{
    Type* type = owner.dynamicType();
    try {
        // For the property "open", an owner named "gate" gives "gate.open"; an unnamed one of type
        // "Door" gives "Door::open".
        if (Property* name = type->getProperty(owner, "name"))
            return name->getValue(owner).getValue<std::string>() + ".";
    } catch (...) {
        // Any failure to read the name falls back on the type name.
    }
    return type->name() + "::";
}

} // namespace quarn::reflect
