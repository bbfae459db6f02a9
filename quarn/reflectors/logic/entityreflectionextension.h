#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quarn/logic/model/attribute.h"
#include "quarn/reflect/propertygetter.h"
#include "quarn/reflect/propertysetter.h"
#include "quarn/reflect/reflectionextension.h"

namespace quarn::reflect {
class Property;
class Type;
}

namespace quarn::logicreflectors {

// Gives every attribute of an entity instance's class a property of the
// instance. Properties are made on first request and shared by all
// attributes of one type and name, whichever class they belong to.
class EntityReflectionExtension : public quarn::reflect::ReflectionExtension
{
public:
    EntityReflectionExtension();
    ~EntityReflectionExtension() override;

    // Null when the instance's class has no attribute of that name.
    quarn::reflect::Property* getProperty(const quarn::reflect::Value& object,
                                          const std::string& name) const override;
    // The names of the class's attributes, in class order.
    void getPropertyNames(const quarn::reflect::Value& object, std::vector<std::string>& names) const override;

    std::size_t numberOfCachedProperties() const { return m_cache.size(); }

private:
    using Key = std::pair<int, std::string>;
    mutable std::map<Key, std::unique_ptr<quarn::reflect::Property>> m_cache;
};

// Adds the extension to the type unless it has one already.
void attachEntityReflectionExtension(quarn::reflect::Type* type);

} // namespace quarn::logicreflectors

// The accessors keep the attribute's name and type rather than the
// attribute: a cached property outlives the class whose attribute made it.
class EntityPropertyGetter : public quarn::reflect::PropertyGetter
{
public:
    EntityPropertyGetter(quarn::reflect::Type* valueType, const std::string& name,
                         quarn::logic::model::Attribute::Type type);
    quarn::reflect::Value& get(const quarn::reflect::Value& object, quarn::reflect::Value& result) const override;
    quarn::reflect::Type* getType() const override { return m_valueType; }

private:
    quarn::reflect::Type* m_valueType;
    std::string m_name;
    quarn::logic::model::Attribute::Type m_type;
};

class EntityPropertySetter : public quarn::reflect::PropertySetter
{
public:
    EntityPropertySetter(const std::string& name, quarn::logic::model::Attribute::Type type);
    void set(const quarn::reflect::Value& object, const quarn::reflect::Value& value) const override;

private:
    std::string m_name;
    quarn::logic::model::Attribute::Type m_type;
};
