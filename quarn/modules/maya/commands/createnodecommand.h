/*
 * Declares the createNode command, which adds a node to the context and returns it as the current
 * one.
 */
#pragma once

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

class CreateNodeCommand : public MELCommand
{
public:
    CreateNodeCommand() : MELCommand("createNode") {}

    MayaNode* interpret(MayaImportContext& context, MayaNode* current, const std::string* nameSpace) override;
};

} // namespace quarn::maya
