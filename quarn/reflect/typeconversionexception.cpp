/*
 * Builds the message of a failed conversion from the value's type, its effective type and the
 * target type.
 */
#include "quarn/reflect/typeconversionexception.h"

#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

namespace {
std::string describe(const Value& value, const TypeInfoPtr& target)
{
    // Both types of the value must be non-null; a target not yet known gets an unnamed Type from
    // getTypeByInfo.
    return "Failed to convert value from '" + value.type()->toString() + "' ('" +
           value.effectiveType()->toString() + "') to '" +
           TypeRegistry::instance().getTypeByInfo(target)->toString() + "'!";
}
} // namespace

TypeConversionException::TypeConversionException(const Value& value, const TypeInfoPtr& target)
    : Exception(describe(value, target))
{
}

} // namespace quarn::reflect
