/*
 * Looks a node up by name and returns it as the new current node. An unknown name gives null, on
 * which SetAttrCommand and AddAttrCommand do nothing.
 */
#include "quarn/modules/maya/commands/selectcommand.h"

#include "quarn/modules/maya/mayaimportcontext.h"

namespace quarn::maya {

MayaNode* SelectCommand::interpret(MayaImportContext& context, MayaNode*, const std::string* nameSpace)
{
    std::string name = getStringArgument(0);
    if (nameSpace)
        name = *nameSpace + ":" + name;
    if (MayaNode* node = context.findNode(MayaNode::TYPE_OTHER, name))
        return node;
    // Scenes set the default material without ever creating it.
    if (name == "lambert1") {
        // name already carries any namespace here, so only a plain "lambert1" is created.
        auto* node = new MayaNode(MayaNode::TYPE_LAMBERT);
        node->name = name;
        context.addNode(node);
        return node;
    }
    return nullptr;
}

} // namespace quarn::maya
