#pragma once

#include <map>
#include <string>
#include <vector>

#include "quarn/core/any.h"
#include "quarn/core/cloneptr.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/logic/model/attributelistener.h"

namespace quarn::logic::model {

class EntityClass;

// An object of an entity class: one value per attribute, and per attribute
// name the listeners told of changes. Scripts see the attributes as
// properties of the instance.
class EntityInstance : public quarn::core::RefCounted
{
public:
    using ValueMap = std::map<std::string, quarn::core::Any>;
    using ListenerList = std::vector<AttributeListener*>;
    using ListenerMap = std::map<std::string, ListenerList>;

    explicit EntityInstance(const EntityClass* entityClass);
    // Copies the values; listeners belong to the instance they were added to.
    EntityInstance(const EntityInstance& other);
    EntityInstance& operator=(const EntityInstance&) = delete;
    // Deletes the listeners, then the values.
    ~EntityInstance() override;

    // Throws AttributeAlreadyExistsException for a name already there.
    void addAttribute(const std::string& name, const quarn::core::Any& value);
    // Throws AttributeNotFoundException for a missing name.
    quarn::core::Any& getAttribute(const std::string& name);
    bool hasAttribute(const std::string& name) const { return m_values->count(name) > 0; }

    // The instance owns the listener from now on.
    void addAttributeListener(const std::string& name, AttributeListener* listener);
    void notifyAttributeChanged(const std::string& name, const quarn::core::Any& oldValue,
                                const quarn::core::Any& newValue);

    const EntityClass* getEntityClass() const { return m_entityClass; }

private:
    quarn::core::ClonePtr<ValueMap> m_values;
    ListenerMap m_listeners;
    const EntityClass* m_entityClass;
};

using EntityInstanceRefPtr = quarn::core::RefPtr<EntityInstance>;

} // namespace quarn::logic::model
