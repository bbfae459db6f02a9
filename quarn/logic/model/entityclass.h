#pragma once

#include <string>
#include <vector>

#include "quarn/logic/model/attribute.h"

namespace quarn::logic::model {

class EntityInstance;

// A kind of object defined at run time: a name and an ordered list of
// attributes. It must outlive the instances made from it.
class EntityClass
{
public:
    EntityClass() = default;
    explicit EntityClass(const std::string& name) : m_name(name) {}

    const std::string& getName() const { return m_name; }

    // Null is ignored; the same attribute may be added twice.
    void addAttribute(Attribute* attribute);
    // Removes every entry of that attribute.
    void removeAttribute(Attribute* attribute);
    void clearAttributes() { m_attributes.clear(); }
    // The first attribute of exactly that name, or null.
    Attribute* findAttribute(const std::string& name) const;
    const std::vector<AttributeRefPtr>& getAttributes() const { return m_attributes; }

    // A new instance holding each attribute's default value; no reference is
    // held on it. Two attributes of one name throw AttributeAlreadyExistsException.
    EntityInstance* createInstance() const;

private:
    std::string m_name;
    std::vector<AttributeRefPtr> m_attributes;
};

} // namespace quarn::logic::model
