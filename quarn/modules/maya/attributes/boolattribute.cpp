/*
 * Turns the second argument of a command into a flag.
 */
#include "quarn/modules/maya/attributes/boolattribute.h"

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

void BoolAttribute::setValue(const MELCommand& command)
{
    // With no value given, the current one stays.
    if (command.arguments.size() < 2)
        return;
    const MELArgument& argument = command.arguments[1];
    // The match is exact, so "Yes" or "true" gives false.
    if (argument.kind == MELArgument::KIND_STRING)
        value = argument.text == "yes";
    else
        value = argument.numberValue() != 0.0;
}

} // namespace quarn::maya
