/*
 * Gives a new node its own attributes from the table of those known for its type, deletes them
 * with the node, and works out visibility by climbing the parents. A parent is stored as text, so
 * each step of the climb is a new lookup in the import context.
 */
#include "quarn/modules/maya/mayanode.h"

#include "quarn/modules/maya/attributes/boolattribute.h"
#include "quarn/modules/maya/knownattribute.h"
#include "quarn/modules/maya/mayaimportcontext.h"

namespace quarn::maya {

MayaNode::MayaNode(int type) : type(type)
{
    for (const KnownAttribute& known : KnownAttribute::table()) {
        if (known.nodeType != type)
            continue;
        // Cloned because the destructor deletes whatever the node holds; pushing the table's own
        // default would free it with the first node. An entry that yields no attribute is skipped.
        MayaAttribute* attribute = known.defaultValue ? known.defaultValue->clone() : createAttribute(known.kind);
        if (!attribute)
            continue;
        attribute->name = known.name;
        attributes.push_back(attribute);
    }
}

MayaNode::~MayaNode()
{
    for (MayaAttribute* attribute : attributes)
        delete attribute;
}

bool MayaNode::isVisible(const MayaImportContext& context) const
{
    // Each step climbs to a parent; more steps than nodes means the parents
    // form a cycle, which hides the node like a node that is its own parent.
    const MayaNode* node = this;
    for (std::size_t steps = 0; steps <= context.nodes.size(); ++steps) {
        auto* visibility = static_cast<BoolAttribute*>(node->getAttribute("v", ATTRIBUTE_BOOL));
        if (visibility && !visibility->value)
            return false;
        const MayaNode* parentNode = context.findNode(TYPE_OTHER, node->parent);
        if (!parentNode)
            return true;
        // The lookup finds the node itself when it shares its parent's name, such as a mesh "a"
        // under a transform "a". Searching again among transforms only reaches the real parent;
        // finding nothing, or the same node again, counts as hidden.
        if (parentNode == node) {
            parentNode = context.findNode(TYPE_TRANSFORM, node->parent);
            if (!parentNode || parentNode == node)
                return false;
        }
        node = parentNode;
    }
    return false;
}

void MayaNode::throwWrongKind(const MayaAttribute& attribute, int expectedKind) const
{
    throw WrongAttributeTypeException("Wrong attribute type for attribute '" + attribute.name + "' in node '" + name +
                                          "'. Expected " + attributeTypeName(expectedKind) + ", but was " +
                                          attributeTypeName(attribute.kind) + "!",
                                      QUARN_FILE, __LINE__, "quarn::maya::MayaNode::getAttribute");
}

} // namespace quarn::maya
