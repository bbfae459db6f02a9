/*
 * Takes the string from argument 1; a command without one leaves the value unchanged.
 */
#include "quarn/modules/maya/attributes/stringattribute.h"

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

void StringAttribute::setValue(const MELCommand& command)
{
    if (command.arguments.size() >= 2)
        value = command.getStringArgument(1);
}

} // namespace quarn::maya
