/*
 * Decodes a mesh's face records from one command into the list of faces. The range in argument 0
 * tells where filling starts, and a running argument index passes through the helpers that consume
 * values. An "f" record opens a face, and the UV and colour records after it add to that face
 * until another face or a hole begins.
 */
#include "quarn/modules/maya/attributes/polyfacesattribute.h"

#include <algorithm>

#include "quarn/core/outofboundsexception.h"
#include "quarn/modules/maya/melcommand.h"
#include "quarn/modules/maya/melexception.h"

namespace quarn::maya {

namespace {

// Steps over count arguments without reading them, stopping at the end: from argument 8 of 10, a
// count of 5 gives 10. A count of zero or less moves nothing.
std::size_t skip(std::size_t argument, std::int64_t count, const MELCommand& command)
{
    if (count <= 0)
        return argument;
    // The min keeps this unsigned subtraction from wrapping when argument already lies past the
    // end.
    std::size_t remaining = command.arguments.size() - std::min(argument, command.arguments.size());
    return argument + std::min(static_cast<std::size_t>(count), remaining);
}

// Appends count indices to list set of the lists, growing them to hold it;
// negative indices become 0.
std::size_t readIndexList(const MELCommand& command, std::size_t argument, std::vector<std::vector<int>>& lists)
{
    std::int64_t set = toInt64(command.getNumberArgument(argument++));
    std::int64_t count = toInt64(command.getNumberArgument(argument++));
    if (set < 0)
        QUARN_THROW(MELException, quarn::core::OutOfBoundsException::describe(set, MAX_SET_COUNT), command);
    // Set numbers start at 0, so set 2 needs three lists; the number checked is the size the
    // resize below may ask for.
    checkElementCount(command, set + 1, MAX_SET_COUNT);
    if (lists.size() <= static_cast<std::size_t>(set))
        lists.resize(static_cast<std::size_t>(set) + 1);
    std::vector<int>& list = lists[static_cast<std::size_t>(set)];
    for (std::int64_t i = 0; i < count; ++i)
        list.push_back(std::max(0, toInt(command.getNumberArgument(argument++))));
    return argument;
}

// A string argument's text without a copy; anything else fails as
// getStringArgument fails.
const std::string& keywordAt(const MELCommand& command, std::size_t index)
{
    if (index >= command.arguments.size() || command.arguments[index].kind != MELArgument::KIND_STRING)
        command.getStringArgument(index);
    return command.arguments[index].text;
}

} // namespace

void PolyFacesAttribute::setValue(const MELCommand& command)
{
    unsigned int first = 0;
    unsigned int last = 0;
    getMultiAttributeBounds(command, command.getStringArgument(0), first, last);
    // last is inclusive: bounds of 4 and 9 need 10 faces, with filling starting at face 4.
    std::int64_t count = static_cast<std::int64_t>(last) + 1;
    checkElementCount(command, count, maxElementCount());
    // The list only grows, so faces read by earlier commands survive when a mesh is spread over
    // several ranges.
    if (faces.size() < static_cast<std::size_t>(count))
        faces.resize(static_cast<std::size_t>(count));

    std::size_t nextFace = first;
    // The face that "mu" and "mc" records belong to; null before the first "f" and after a hole.
    // The pointer stays valid because faces is not resized inside the loop.
    Face* current = nullptr;
    std::size_t argument = 1;
    while (argument < command.arguments.size()) {
        const std::string& keyword = keywordAt(command, argument++);
        if (keyword == "f") {
            if (nextFace >= faces.size())
                throw quarn::core::OutOfBoundsException(static_cast<long long>(nextFace),
                                                        static_cast<long long>(faces.size()), QUARN_FILE, __LINE__,
                                                        "quarn::maya::PolyFacesAttribute::setValue");
            current = &faces[nextFace++];
            std::int64_t edgeCount = toInt64(command.getNumberArgument(argument++));
            // The count comes from the file: room for no more than the
            // arguments left.
            if (edgeCount > 0)
                current->edges.reserve(current->edges.size() +
                                       std::min(static_cast<std::size_t>(edgeCount),
                                                command.arguments.size() - std::min(argument, command.arguments.size())));
            for (std::int64_t i = 0; i < edgeCount; ++i)
                current->edges.push_back(toInt(command.getNumberArgument(argument++)));
        } else if (keyword == "mu" || keyword == "mc") {
            // Without an open face the record must still be stepped over, or its numbers would be
            // taken for the next keyword.
            if (current) {
                argument = readIndexList(command, argument, keyword == "mu" ? current->uvs : current->colors);
            } else {
                // The set number is read only to get past it to the count.
                command.getNumberArgument(argument++);
                std::int64_t skipped = toInt64(command.getNumberArgument(argument++));
                argument = skip(argument, skipped, command);
            }
        } else if (keyword == "h") {
            std::int64_t skipped = toInt64(command.getNumberArgument(argument++));
            argument = skip(argument, skipped, command);
            // Keeps records after the hole from landing on the previous face; they are skipped
            // until the next "f".
            current = nullptr;
        } else {
            QUARN_THROW(MELException, "Invalid MEL command", command);
        }
    }
}

} // namespace quarn::maya
