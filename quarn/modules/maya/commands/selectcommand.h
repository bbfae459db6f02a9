/*
 * Declares the select command, which returns the named node, or null if there is none, as current.
 */
#pragma once

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

class SelectCommand : public MELCommand
{
public:
    SelectCommand() : MELCommand("select") {}

    MayaNode* interpret(MayaImportContext& context, MayaNode* current, const std::string* nameSpace) override;
};

} // namespace quarn::maya
