/*
 * Answers repeated name look-ups from two maps, name to type and type to its properties by name,
 * and turns to reflection on a miss; the pointers kept are not owned, and a null result is never
 * stored.
 */
#include "quarn/serialize/lookupcache.h"

#include "quarn/io/moduleregistry.h"
#include "quarn/reflect/annotationset.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

namespace quarn::serialize {

using quarn::reflect::Property;
using quarn::reflect::Type;

// Recurses through the bases, so an extension on a distant ancestor counts as much as one on the
// type itself.
bool LookupCache::dependsOnObject(const Type* type)
{
    if (type->annotationSet().reflectionExtension())
        return true;
    for (const Type* base : type->bases())
        if (dependsOnObject(base))
            return true;
    return false;
}

Type* LookupCache::findType(const std::string& name, bool loadModule)
{
    auto found = m_types.find(name);
    if (found != m_types.end())
        return found->second;
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    Type* type = registry.getTypeByName(name);
    if (!type && loadModule) {
        // The answer is dropped: whether the registry knows the name afterwards decides the
        // result.
        quarn::io::ModuleRegistry::instance().hasModuleForType(name);
        type = registry.getTypeByName(name);
    }
    if (type)
        m_types.emplace(name, type);
    return type;
}

Property* LookupCache::findProperty(const quarn::reflect::Value& object, const std::string& name)
{
    Type* type = object.effectiveType();
    auto known = m_properties.find(type);
    if (known == m_properties.end()) {
        known = m_properties.emplace(type, TypeProperties()).first;
        // Worked out once per type, when its entry is made, so later look-ups skip the walk over
        // the bases.
        known->second.extended = dependsOnObject(type);
    }
    TypeProperties& properties = known->second;
    // Returns before byName is touched, so that map stays empty for extended types.
    if (properties.extended)
        return type->getProperty(object, name);
    auto found = properties.byName.find(name);
    if (found != properties.byName.end())
        return found->second;
    Property* property = type->getProperty(object, name);
    if (property)
        properties.byName.emplace(name, property);
    return property;
}

} // namespace quarn::serialize
