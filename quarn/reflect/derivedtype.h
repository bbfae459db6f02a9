#pragma once

#include <string>
#include <string_view>

#include "quarn/core/exception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/unreflectedtypeexception.h"

namespace quarn::reflect {

// Whether the registered type of the object's class has that name.
template <class T>
bool isOfTypeNamed(const T* object, std::string_view name)
{
    const Type* type = object ? TypeRegistry::instance().getObjectType(object) : nullptr;
    return type && type->name() == name;
}

// The registered type of that name, which singletons made by name (displays,
// audio devices, input managers) must check before making one: an unknown
// name throws UnreflectedTypeException, and a type that is no Base, or Base
// itself, is refused with "Type '<name>' is not <what>!". Both are raised
// from the caller's position (file, line, function), which readers of the
// report look for.
template <class Base>
Type* requireDerivedType(const std::string& name, const std::string& what, const char* file, int line,
                         const char* function)
{
    TypeRegistry& registry = TypeRegistry::instance();
    Type* type = registry.getTypeByName(name);
    if (!type)
        throw UnreflectedTypeException(name, file, line, function);
    const Type* base = registry.findType(TypeInfoPtr::of<Base>());
    if (!base || type == base || !type->isDerivedFrom(base))
        throw quarn::core::Exception("Type '" + name + "' is not " + what + "!", file, line, function);
    return type;
}

} // namespace quarn::reflect
