/*
 * Makes the attributes of an entity instance look like ordinary reflected properties, although
 * they are defined by data and not by C++ members. A lookup goes from the instance to its class
 * and attribute, then to a cached Property whose getter and setter reach the stored value by name.
 * The accessors get the instance afresh on every call, so one Property can serve many instances.
 */
#include "quarn/reflectors/logic/entityreflectionextension.h"

#include <cstdint>

#include "quarn/logic/model/entityclass.h"
#include "quarn/logic/model/entityinstance.h"
#include "quarn/math/vector.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

using quarn::core::Any;
using quarn::logic::model::Attribute;
using quarn::logic::model::EntityClass;
using quarn::logic::model::EntityInstance;
using quarn::reflect::Type;
using quarn::reflect::TypeInfoPtr;
using quarn::reflect::TypeRegistry;
using quarn::reflect::Value;

namespace {

// By reference or pointer directly, anything else through the conversion;
// a null pointer raises the typed null-pointer error.
EntityInstance& instanceOf(const Value& object)
{
    return object.getReference<EntityInstance>();
}

Type* valueTypeOf(const Any& defaultValue)
{
    TypeRegistry& registry = TypeRegistry::instance();
    // An empty default holds no type to look up, so it maps to void, as does a type the registry
    // does not know. The result is therefore not null merely because a lookup failed.
    if (defaultValue.empty())
        return registry.voidType();
    Type* type = registry.findType(TypeInfoPtr(&defaultValue.type(), false, false, false, false, false, 0));
    return type ? type : registry.voidType();
}

// Same held type and equal; a vector's w does not count.
bool unchanged(const Any& current, const Any& next)
{
    // This test also guards the vector branch: once the held types match, the second get() there
    // cannot return null.
    if (current.type() != next.type())
        return false;
    // For example, (1, 2, 3) with w 0 and (1, 2, 3) with w 1 count as unchanged, so a set that
    // differs only in w stores nothing and notifies no one.
    if (const auto* vector = current.get<quarn::math::Vector>()) {
        const auto* other = next.get<quarn::math::Vector>();
        return vector->x == other->x && vector->y == other->y && vector->z == other->z;
    }
    return current == next;
}

} // namespace

namespace quarn::logicreflectors {

// Constructor and destructor are defined here because the cache owns Property objects, and the
// header only forward-declares that class; unique_ptr needs the complete type to delete them.
EntityReflectionExtension::EntityReflectionExtension() = default;

EntityReflectionExtension::~EntityReflectionExtension() = default;

quarn::reflect::Property* EntityReflectionExtension::getProperty(const Value& object, const std::string& name) const
{
    const EntityClass* entityClass = instanceOf(object).getEntityClass();
    const Attribute* attribute = entityClass ? entityClass->findAttribute(name) : nullptr;
    if (!attribute)
        return nullptr;
    // The attribute type is part of the key, so an int "size" in one class and a float "size" in
    // another get separate properties with matching accessors.
    Key key(static_cast<int>(attribute->getType()), attribute->getName());
    auto found = m_cache.find(key);
    if (found != m_cache.end())
        return found->second.get();
    Type* valueType = valueTypeOf(attribute->getDefaultValue());
    auto property = std::make_unique<quarn::reflect::Property>(name, valueType);
    property->setGetter(new EntityPropertyGetter(valueType, attribute->getName(), attribute->getType()));
    property->setSetter(new EntityPropertySetter(attribute->getName(), attribute->getType()));
    // The cache keeps ownership and callers get a plain pointer. Later insertions do not
    // invalidate it, since map entries stay in place.
    return m_cache.emplace(std::move(key), std::move(property)).first->second.get();
}

void EntityReflectionExtension::getPropertyNames(const Value& object, std::vector<std::string>& names) const
{
    const EntityClass* entityClass = instanceOf(object).getEntityClass();
    // Names are appended to what the caller passed in; an instance without a class adds none.
    if (!entityClass)
        return;
    for (const quarn::logic::model::AttributeRefPtr& attribute : entityClass->getAttributes())
        names.push_back(attribute->getName());
}

void attachEntityReflectionExtension(Type* type)
{
    quarn::reflect::AnnotationSet& annotations = type->annotationSet();
    // A repeated call leaves the first extension in place, along with the properties it has
    // cached.
    for (int i = 0; i < annotations.numberOfAnnotations(); ++i)
        if (dynamic_cast<EntityReflectionExtension*>(annotations.annotationAt(i)))
            return;
    annotations.addAnnotation(new EntityReflectionExtension);
}

} // namespace quarn::logicreflectors

EntityPropertyGetter::EntityPropertyGetter(Type* valueType, const std::string& name, Attribute::Type type)
    : m_valueType(valueType), m_name(name), m_type(type)
{
}

Value& EntityPropertyGetter::get(const Value& object, Value& result) const
{
    // The value is read by the exact type that the attribute type calls for, so a stored value of
    // another type also reads as empty instead of being converted.
    const Any& stored = instanceOf(object).getAttribute(m_name);
    // An attribute never set since an empty default reads as an empty value.
    switch (m_type) {
    case Attribute::TYPE_INT:
        if (const auto* value = stored.get<std::int32_t>())
            result = Value(*value);
        else
            result = Value();
        break;
    case Attribute::TYPE_FLOAT:
        if (const auto* value = stored.get<float>())
            result = Value(*value);
        else
            result = Value();
        break;
    case Attribute::TYPE_STRING:
        if (const auto* value = stored.get<std::string>())
            result = Value(*value);
        else
            result = Value();
        break;
    case Attribute::TYPE_VECTOR:
        if (const auto* value = stored.get<quarn::math::Vector>())
            result = Value(*value);
        else
            result = Value();
        break;
    }
    return result;
}

EntityPropertySetter::EntityPropertySetter(const std::string& name, Attribute::Type type) : m_name(name), m_type(type)
{
}

void EntityPropertySetter::set(const Value& object, const Value& value) const
{
    EntityInstance& instance = instanceOf(object);
    Any next;
    switch (m_type) {
    case Attribute::TYPE_INT:
        next = Any(static_cast<std::int32_t>(value.getValue<int>()));
        break;
    case Attribute::TYPE_FLOAT:
        // The value is narrowed before the comparison below, because the store must hold a float:
        // the getter asks for exactly that type, and a double would count as a change every time.
        next = Any(static_cast<float>(value.getValue<double>()));
        break;
    case Attribute::TYPE_STRING:
        next = Any(value.getValue<std::string>());
        break;
    case Attribute::TYPE_VECTOR:
        next = Any(value.getValue<quarn::math::Vector>());
        break;
    default:
        // An attribute type outside the four cases leaves the instance untouched, with no
        // notification.
        return;
    }
    Any& current = instance.getAttribute(m_name);
    if (unchanged(current, next))
        return;
    // Listeners see the old value still stored.
    instance.notifyAttributeChanged(m_name, current, next);
    // current refers to the instance's own storage, so this assignment is what saves the value.
    current = next;
}
