/*
 * Stores the values of one object by attribute name and passes changes to the listeners of that
 * name. Storing and notifying are separate: writing through the reference from getAttribute tells
 * nobody, so the writer must also call notifyAttributeChanged.
 */
#include "quarn/logic/model/entityinstance.h"

#include "quarn/logic/model/attributeexceptions.h"

namespace quarn::logic::model {

EntityInstance::EntityInstance(const EntityClass* entityClass)
    : m_values(new ValueMap), m_entityClass(entityClass)
{
}

EntityInstance::EntityInstance(const EntityInstance& other)
    : RefCounted(other), m_values(other.m_values), m_entityClass(other.m_entityClass)
{
}

EntityInstance::~EntityInstance()
{
    for (auto& [name, listeners] : m_listeners)
        for (AttributeListener* listener : listeners)
            delete listener;
}

void EntityInstance::addAttribute(const std::string& name, const quarn::core::Any& value)
{
    // emplace leaves an existing value untouched, so a duplicate name throws without changing
    // anything.
    if (!m_values->emplace(name, value).second)
        throw AttributeAlreadyExistsException(name);
}

quarn::core::Any& EntityInstance::getAttribute(const std::string& name)
{
    auto found = m_values->find(name);
    if (found == m_values->end())
        throw AttributeNotFoundException(name);
    return found->second;
}

void EntityInstance::addAttributeListener(const std::string& name, AttributeListener* listener)
{
    if (listener)
        m_listeners[name].push_back(listener);
}

void EntityInstance::notifyAttributeChanged(const std::string& name, const quarn::core::Any& oldValue,
                                            const quarn::core::Any& newValue)
{
    auto found = m_listeners.find(name);
    if (found == m_listeners.end())
        return;
    // By index: a listener may add listeners.
    const ListenerList& listeners = found->second;
    // The size is read anew each round, so a listener added for this name during the walk is
    // called in the same walk.
    for (std::size_t i = 0; i < listeners.size(); ++i)
        listeners[i]->attributeChanged(name, oldValue, newValue);
}

} // namespace quarn::logic::model
