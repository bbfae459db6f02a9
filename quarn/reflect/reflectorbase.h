#pragma once

#include <string>

#include "quarn/reflect/parameter.h"

namespace quarn::reflect {

class Constructor;
class Method;
class MethodCaller;
class Property;
class Type;
class TypeInstantiator;
class TypeRegistry;

// The registration of one class: adds members to its type.
class ReflectorBase
{
public:
    ReflectorBase(Type* type, TypeRegistry& registry);

    Type* type() const { return m_type; }
    TypeRegistry& registry() const { return m_registry; }

    // Takes the instantiator; names its first parameters (extra names are ignored).
    Constructor* addConstructor(TypeInstantiator* instantiator, const char* const* names, int count);
    // Takes the caller; a method of that name already there wins.
    Method* addMethod(MethodCaller* caller, const std::string& name, bool isStatic);
    // Without getter or setter; a property of that name already there wins.
    Property* addProperty(const std::string& name, Type* valueType);

private:
    Type* m_type;
    TypeRegistry& m_registry;
};

} // namespace quarn::reflect
