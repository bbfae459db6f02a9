#include "quarn/modules/maya/commands/addattrcommand.h"

#include "quarn/modules/maya/commands/setattrcommand.h"
#include "quarn/modules/maya/mayaimportcontext.h"

namespace quarn::maya {

MayaNode* AddAttrCommand::interpret(MayaImportContext& context, MayaNode* current, const std::string* nameSpace)
{
    if (!current)
        return current;
    MayaAttribute* attribute = createAttributeFromString(getFlagString("at"));
    if (!attribute)
        return current;
    std::string shortName = getFlagString("sn");
    attribute->name = shortName;
    // An older attribute of the same name stays first in lookups.
    current->attributes.push_back(attribute);
    if (const MELFlag* defaultValue = hasFlag("dv")) {
        SetAttrCommand setAttr;
        setAttr.line = line;
        setAttr.arguments.emplace_back("." + shortName);
        setAttr.arguments.push_back(defaultValue->value);
        setAttr.interpret(context, current, nameSpace);
    }
    return current;
}

} // namespace quarn::maya
