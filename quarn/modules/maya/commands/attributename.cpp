/*
 * Cuts an attribute's written name down to its bare part, then swaps known long names for short
 * ones by a linear search.
 */
#include "quarn/modules/maya/commands/attributename.h"

#include <cstring>

namespace quarn::maya {

namespace {

struct LongName
{
    const char* longName;
    const char* shortName;
};

const LongName LONG_NAMES[] = {
    {"dagSetMembers", "dsm"}, {"instObjGroups", "iog"}, {"rotate", "r"},
    {"rotatePivot", "rp"},    {"rotatePivotTranslate", "rpt"}, {"scale", "s"},
    {"scalePivot", "sp"},     {"scalePivotTranslate", "spt"},  {"translate", "t"},
    {"visibility", "v"},
};

} // namespace

std::string attributeName(const std::string& text)
{
    std::size_t start = !text.empty() && text[0] == '.' ? 1 : 0;
    // For ".translate[0:3]" start is 1 and end is 10, which leaves "translate" and returns "t". A
    // name missing from the table is returned as cut.
    std::size_t end = text.find('[', start);
    std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (const LongName& entry : LONG_NAMES)
        if (name == entry.longName)
            return entry.shortName;
    return name;
}

} // namespace quarn::maya
