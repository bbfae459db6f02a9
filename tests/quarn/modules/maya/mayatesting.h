#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "quarn/core/exception.h"
#include "quarn/modules/maya/mayaasciiparser.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya::test {

inline MELCommandList parse(const std::string& text)
{
    MELCommandList commands;
    std::istringstream stream(text);
    parseMayaASCII(commands, stream);
    return commands;
}

// The one command of a statement the reader knows.
inline std::unique_ptr<MELCommand> command(const std::string& statement)
{
    MELCommandList commands = parse(statement);
    if (commands.size() != 1) {
        ADD_FAILURE() << "expected one command in: " << statement;
        return nullptr;
    }
    return std::move(commands.front());
}

// Parses the text and runs its commands into the context.
inline void interpret(MayaImportContext& context, const std::string& text, const std::string* nameSpace = nullptr)
{
    MELCommandList commands = parse(text);
    runMELCommands(commands, context, nameSpace);
}

// The message of the engine exception the call throws.
template <class Call> std::string failureOf(Call call)
{
    try {
        call();
    } catch (const quarn::core::Exception& error) {
        return error.getMessage();
    }
    return "no failure";
}

} // namespace quarn::maya::test
