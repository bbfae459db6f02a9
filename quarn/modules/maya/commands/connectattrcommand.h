/*
 * Declares the connectAttr command, which links two attributes by name and hands back the current
 * node unchanged.
 */
#pragma once

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

class ConnectAttrCommand : public MELCommand
{
public:
    ConnectAttrCommand() : MELCommand("connectAttr") {}

    MayaNode* interpret(MayaImportContext& context, MayaNode* current, const std::string* nameSpace) override;
};

} // namespace quarn::maya
