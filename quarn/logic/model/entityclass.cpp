/*
 * Keeps the attribute list of a class and stamps instances from it. An instance gets its own map
 * of values, so attributes added to the class later do not appear in it.
 */
#include "quarn/logic/model/entityclass.h"

#include <algorithm>

#include "quarn/logic/model/entityinstance.h"

namespace quarn::logic::model {

void EntityClass::addAttribute(Attribute* attribute)
{
    if (attribute)
        m_attributes.emplace_back(attribute);
}

void EntityClass::removeAttribute(Attribute* attribute)
{
    // Compares pointers, so another attribute of the same name stays.
    std::erase_if(m_attributes, [attribute](const AttributeRefPtr& entry) { return entry.get() == attribute; });
}

Attribute* EntityClass::findAttribute(const std::string& name) const
{
    for (const AttributeRefPtr& attribute : m_attributes)
        if (attribute->getName() == name)
            return attribute.get();
    return nullptr;
}

EntityInstance* EntityClass::createInstance() const
{
    // Held while it is filled, so a throw on a duplicate name releases the half-built instance.
    EntityInstanceRefPtr instance(new EntityInstance(this));
    for (const AttributeRefPtr& attribute : m_attributes)
        instance->addAttribute(attribute->getName(), attribute->getDefaultValue());
    return instance.handOver();
}

} // namespace quarn::logic::model
