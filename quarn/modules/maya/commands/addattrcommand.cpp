/*
 * Adds an attribute to the current node, typed by the "at" flag and named by "sn". A default value
 * is then set through SetAttrCommand, as if the scene had set it itself.
 */
#include "quarn/modules/maya/commands/addattrcommand.h"

#include <memory>

#include "quarn/modules/maya/commands/setattrcommand.h"
#include "quarn/modules/maya/mayaimportcontext.h"

namespace quarn::maya {

MayaNode* AddAttrCommand::interpret(MayaImportContext& context, MayaNode* current, const std::string* nameSpace)
{
    if (!current)
        return current;
    // Owned here until the node's list takes it, so a throw while reading the name does not leak
    // it.
    std::unique_ptr<MayaAttribute> attribute(createAttributeFromString(getFlagString("at")));
    if (!attribute)
        return current;
    std::string shortName = getFlagString("sn");
    attribute->name = shortName;
    // An older attribute of the same name stays first in lookups.
    current->attributes.push_back(attribute.release());
    if (const MELFlag* defaultValue = hasFlag("dv")) {
        SetAttrCommand setAttr;
        setAttr.line = line;
        // The leading "." follows the form scenes write; attributeName strips it again.
        setAttr.arguments.emplace_back("." + shortName);
        setAttr.arguments.push_back(defaultValue->value);
        setAttr.interpret(context, current, nameSpace);
    }
    return current;
}

} // namespace quarn::maya
