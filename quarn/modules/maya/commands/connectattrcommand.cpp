/*
 * Records a connection between two attributes on both of their nodes, each side storing the
 * other's node and attribute name. Both texts are split and given the namespace first, and both
 * nodes must exist before either is changed. An attribute that a node lacks gets a placeholder to
 * carry the connection.
 */
#include "quarn/modules/maya/commands/connectattrcommand.h"

#include "quarn/modules/maya/attributes/genericattributes.h"
#include "quarn/modules/maya/commands/attributename.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/modules/maya/melexception.h"

namespace quarn::maya {

namespace {

struct AttributeReference
{
    std::string node;
    std::string attribute;
    int index = -1;
};

// "node.attribute[index]": the node up to the first ".", the element index
// of the bracket (-1 without one), the attribute's short name.
AttributeReference extractAttribute(const MELCommand& command, const std::string& text)
{
    // For "mesh1.iog[2]" the node is "mesh1", the index 2 and the attribute "iog".
    std::size_t dot = text.find('.');
    if (dot == std::string::npos)
        QUARN_THROW(MELException, "Invalid MEL command", command);
    AttributeReference reference;
    reference.node = text.substr(0, dot);
    std::string attributeText = text.substr(dot + 1);
    unsigned int first = 0;
    unsigned int last = 0;
    bool bracketed = false;
    try {
        bracketed = extractMultiAttributeBoundsFromName(attributeText, first, last);
    } catch (const quarn::core::Exception& error) {
        // Rethrown as a MELException so that the error carries the command it came from.
        QUARN_THROW(MELException, error.getMessage(), command);
    }
    if (bracketed) {
        // first is unsigned, so it is checked before being narrowed to int. Only the first index
        // of a range is kept.
        checkElementCount(command, static_cast<std::int64_t>(first) + 1, maxElementCount());
        reference.index = static_cast<int>(first);
    }
    reference.attribute = attributeName(attributeText);
    return reference;
}

// Finds the named attribute or appends a DummyAttribute under that name, so a later lookup gets
// the same object and its connections.
MayaAttribute& attributeOf(MayaNode& node, const std::string& name)
{
    if (MayaAttribute* attribute = node.findAttribute(name))
        return *attribute;
    auto* dummy = new DummyAttribute;
    dummy->name = name;
    node.attributes.push_back(dummy);
    return *dummy;
}

} // namespace

MayaNode* ConnectAttrCommand::interpret(MayaImportContext& context, MayaNode* current, const std::string* nameSpace)
{
    AttributeReference source = extractAttribute(*this, getStringArgument(0));
    AttributeReference destination = extractAttribute(*this, getStringArgument(1));
    if (nameSpace) {
        // connect stores these prefixed names as well, so they match the names CreateNodeCommand
        // gives to nodes in a namespace.
        source.node = *nameSpace + ":" + source.node;
        destination.node = *nameSpace + ":" + destination.node;
    }
    MayaNode* sourceNode = context.findNode(MayaNode::TYPE_OTHER, source.node);
    MayaNode* destinationNode = context.findNode(MayaNode::TYPE_OTHER, destination.node);
    // Returning here, before attributeOf runs, avoids leaving a placeholder on the one node that
    // was found.
    if (!sourceNode || !destinationNode)
        return current;
    MayaAttribute& sourceAttribute = attributeOf(*sourceNode, source.attribute);
    // Both ends may be on the same node: the list holds pointers, so appending here does not move
    // sourceAttribute.
    MayaAttribute& destinationAttribute = attributeOf(*destinationNode, destination.attribute);
    sourceAttribute.connect(source.index, destination.node, destination.attribute);
    destinationAttribute.connect(destination.index, source.node, source.attribute);
    return current;
}

} // namespace quarn::maya
