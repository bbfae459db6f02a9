#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::io {

class XMLElement;
class XMLNode;
using XMLNodeRefPtr = quarn::core::RefPtr<XMLNode>;
using XMLElementRefPtr = quarn::core::RefPtr<XMLElement>;

// A node of an XML document tree. A node holds its children; a child knows
// its parent only by a plain pointer, which the parent clears when it lets
// the child go, so a child kept elsewhere never points at a dead parent.
class XMLNode : public quarn::core::RefCounted
{
public:
    using Children = std::vector<XMLNodeRefPtr>;

    XMLNode() = default;
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;
    ~XMLNode() override;

    virtual void setName(const std::string& name) = 0;
    virtual std::string getName() const = 0;
    virtual void setValue(const std::string& value) = 0;
    virtual std::string getValue() const = 0;
    virtual void write(std::ostream& out, const std::string& indent) const = 0;

    // Appends the child as the last one, detaching it from its former parent.
    // A node cannot become a child of itself or of one of its descendants.
    void addChild(const XMLNodeRefPtr& child);
    void removeChildren();

    const Children& getChildren() const { return m_children; }
    XMLNode* getParent() const { return m_parent; }

    // Depth first in document order, each child before its own children.
    XMLElementRefPtr findElement(const std::string& name) const;

private:
    void detach(XMLNode* child);

    Children m_children;
    XMLNode* m_parent = nullptr;
};

} // namespace quarn::io
