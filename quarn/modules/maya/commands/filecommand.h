/*
 * Declares the file command, which runs a referenced scene's commands in the same import context.
 */
#pragma once

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

class FileCommand : public MELCommand
{
public:
    FileCommand() : MELCommand("file") {}

    MayaNode* interpret(MayaImportContext& context, MayaNode* current, const std::string* nameSpace) override;
};

} // namespace quarn::maya
