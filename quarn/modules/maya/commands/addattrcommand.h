/*
 * Declares the addAttr command, which adds a typed attribute to the current node and returns that
 * node.
 */
#pragma once

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

class AddAttrCommand : public MELCommand
{
public:
    AddAttrCommand() : MELCommand("addAttr") {}

    MayaNode* interpret(MayaImportContext& context, MayaNode* current, const std::string* nameSpace) override;
};

} // namespace quarn::maya
