/*
 * Links and unlinks the nodes of a reference-counted tree. The owning child list and the plain
 * parent pointer are changed together, so a node is in at most one list.
 */
#include "quarn/io/xmlnode.h"

#include <algorithm>

#include "quarn/core/exception.h"
#include "quarn/io/xmlelement.h"

namespace quarn::io {

XMLNode::~XMLNode()
{
    removeChildren();
}

void XMLNode::addChild(const XMLNodeRefPtr& child)
{
    if (!child)
        return;
    // Walks from this node up to the root. A cycle would keep its nodes alive through their own
    // references and make findElement recurse without end.
    for (const XMLNode* node = this; node; node = node->m_parent) {
        if (node == child.get())
            QUARN_THROW(quarn::core::Exception, "XML node cannot become a child of itself or of its descendant!");
    }
    // Hold the child while it moves: its former parent may have had the only reference.
    XMLNodeRefPtr keep = child;
    // This also holds when the parent is this node: the child then moves to the end of the list.
    if (keep->m_parent)
        keep->m_parent->detach(keep.get());
    keep->m_parent = this;
    m_children.push_back(keep);
}

void XMLNode::removeChildren()
{
    Children children;
    // The member list is already empty when the children are released at the end of the scope.
    children.swap(m_children);
    for (const XMLNodeRefPtr& child : children) {
        if (child->m_parent == this)
            child->m_parent = nullptr;
    }
}

// The caller must hold a reference: erasing may drop another one, and child is still written to
// afterwards.
void XMLNode::detach(XMLNode* child)
{
    auto found = std::find_if(m_children.begin(), m_children.end(),
                              [child](const XMLNodeRefPtr& node) { return node.get() == child; });
    if (found != m_children.end())
        m_children.erase(found);
    child->m_parent = nullptr;
}

XMLElementRefPtr XMLNode::findElement(const std::string& name) const
{
    for (const XMLNodeRefPtr& child : m_children) {
        auto* element = dynamic_cast<XMLElement*>(child.get());
        if (element && element->getName() == name)
            return XMLElementRefPtr(element);
        if (XMLElementRefPtr found = child->findElement(name))
            return found;
    }
    return nullptr;
}

} // namespace quarn::io
