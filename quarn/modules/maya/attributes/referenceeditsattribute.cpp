/*
 * Decodes the edits recorded for a reference into named groups. A running argument index goes
 * through the command: each group gives a name, a count and then its edits, and an edit's type
 * decides how many arguments belong to it.
 */
#include "quarn/modules/maya/attributes/referenceeditsattribute.h"

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

namespace {

// Reads the recorded text arguments of one edit.
std::size_t readStrings(const MELCommand& command, std::size_t argument, int count,
                        ReferenceEditsAttribute::Edit::Op& op)
{
    for (int i = 0; i < count; ++i)
        op.arguments.push_back(command.getArgument(argument++).stringValue());
    return argument;
}

} // namespace

void ReferenceEditsAttribute::setValue(const MELCommand& command)
{
    // Returns before anything is read, so groups already stored stay as they are.
    if (command.getStringArgument(1) == "_UNKNOWN_REF_NODE_")
        return;
    std::size_t argument = 2;
    while (argument < command.arguments.size()) {
        Edit group;
        group.name = command.getArgument(argument++).stringValue();
        // Every edit reads at least its type, so a false count ends with the values.
        std::int64_t count = toInt64(command.getArgument(argument++).numberValue());
        for (std::int64_t i = 0; i < count; ++i) {
            Edit::Op op;
            op.type = toInt(command.getArgument(argument++).numberValue());
            switch (op.type) {
            case 0:
                // The continue belongs to the for loop, so the edit's arguments are passed over
                // and no op is stored.
                argument += 3;
                continue;
            case 1:
                argument += 4;
                continue;
            case 2:
            case 3:
            case 4:
                argument = readStrings(command, argument, 3, op);
                break;
            case 5: {
                // The number after the type picks the length: non-zero means 4 strings follow,
                // zero means 6.
                bool attribute = command.getArgument(argument++).numberValue() != 0.0;
                argument = readStrings(command, argument, attribute ? 4 : 6, op);
                break;
            }
            default:
                continue;
            }
            group.ops.push_back(std::move(op));
        }
        // A group with a count of 0 is still stored, with no ops.
        edits.push_back(std::move(group));
    }
}

} // namespace quarn::maya
