/*
 * Gives MELCommand the name "setAttr" and overrides interpret, which receives the current node and
 * returns a node.
 */
#pragma once

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

class SetAttrCommand : public MELCommand
{
public:
    SetAttrCommand() : MELCommand("setAttr") {}

    MayaNode* interpret(MayaImportContext& context, MayaNode* current, const std::string* nameSpace) override;
};

} // namespace quarn::maya
