/*
 * Builds constructors, methods and properties from their parts and hands each to the type being
 * registered, which takes ownership.
 */
#include "quarn/reflect/reflectorbase.h"


#include "quarn/core/logger.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"

namespace quarn::reflect {

ReflectorBase::ReflectorBase(Type* type, TypeRegistry& registry) : m_type(type), m_registry(registry)
{
    QUARN_LOG(LOG_TRACE) << "Reflecting type '" << type->toString() << "'" << std::endl;
}

Constructor* ReflectorBase::addConstructor(TypeInstantiator* instantiator, const char* const* names, int count)
{
    Constructor* constructor = new Constructor(instantiator);
    ParameterList& parameters = constructor->parameters();
    // Names go on only while both lists last: with three names and two parameters, the third is
    // never read. Null names leave the parameters as they are.
    for (int i = 0; names && i < count && i < static_cast<int>(parameters.size()); ++i)
        parameters[static_cast<std::size_t>(i)].setName(names[i]);
    return m_type->addConstructor(constructor);
}

Method* ReflectorBase::addMethod(MethodCaller* caller, const std::string& name, bool isStatic)
{
    // Use the returned pointer: when the name is taken, the type deletes the new object and
    // answers the existing one.
    return m_type->addMethod(new Method(name, caller, isStatic));
}

Property* ReflectorBase::addProperty(const std::string& name, Type* valueType)
{
    return m_type->addProperty(new Property(name, valueType));
}

} // namespace quarn::reflect
