/*
 * Resolves the state and value names of effects to OpenGL enumerant numbers. Both names are first
 * reduced to lower case without underscores; the state then selects one of the fixed tables and
 * the value is looked up in it. A state without a table is unchecked and yields numbers only for
 * true and false. The tables are built on first use and do not change afterwards.
 */
#include "quarn/modules/cg/cgstatetable.h"

#include <cctype>
#include <map>

namespace quarn::cg {

namespace {

// Table keys and the names compared below must be written in this reduced form or they are never
// found: "CLAMP_TO_EDGE" becomes "clamptoedge". The cast to unsigned char is needed because
// tolower is undefined for negative char values.
std::string normalized(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

using Table = std::map<std::string, int>;

const Table& cullFaces()
{
    static const Table table = {{"front", 0x404}, {"back", 0x405}, {"frontandback", 0x408}};
    return table;
}

const Table& compareFunctions()
{
    static const Table table = {{"never", 0x200},   {"less", 0x201},     {"equal", 0x202},
                                {"lequal", 0x203},  {"greater", 0x204},  {"notequal", 0x205},
                                {"gequal", 0x206},  {"always", 0x207}};
    return table;
}

const Table& wrapModes()
{
    static const Table table = {{"clamp", 0x2900},       {"repeat", 0x2901},        {"clamptoedge", 0x812F},
                                {"clamptoborder", 0x812D}, {"mirroredrepeat", 0x8370}, {"mirror", 0x8370}};
    return table;
}

const Table& filters()
{
    static const Table table = {{"nearest", 0x2600},
                                {"linear", 0x2601},
                                {"nearestmipmapnearest", 0x2700},
                                {"linearmipmapnearest", 0x2701},
                                {"nearestmipmaplinear", 0x2702},
                                {"linearmipmaplinear", 0x2703}};
    return table;
}

// Null marks an unchecked state. Other results point to function statics, so they stay valid until
// program exit.
const Table* tableOf(const std::string& state)
{
    std::string s = normalized(state);
    if (s == "cullface")
        return &cullFaces();
    if (s == "depthfunc" || s == "alphafunc")
        return &compareFunctions();
    if (s == "wraps" || s == "wrapt" || s == "wrapr" || s == "addressu" || s == "addressv" || s == "addressw")
        return &wrapModes();
    if (s == "minfilter" || s == "magfilter")
        return &filters();
    return nullptr;
}

} // namespace

bool isCheckedEffectState(const std::string& state)
{
    return tableOf(state) != nullptr;
}

// An empty result has two meanings: an unknown value for a checked state, or anything but true and
// false for an unchecked one; isCheckedEffectState tells them apart. ("Depth_Func", "LEqual")
// gives 0x203, while ("DepthFunc", "true") gives nothing, since a checked state never reaches the
// boolean names.
std::optional<int> effectStateValue(const std::string& state, const std::string& value)
{
    std::string v = normalized(value);
    if (const Table* table = tableOf(state)) {
        auto found = table->find(v);
        if (found != table->end())
            return found->second;
        return std::nullopt;
    }
    if (v == "true")
        return 1;
    if (v == "false")
        return 0;
    return std::nullopt;
}

std::string programStateName(const std::string& state)
{
    std::string s = normalized(state);
    if (s == "vertexprogram" || s == "vertexshader")
        return "VertexProgram";
    if (s == "fragmentprogram" || s == "fragmentshader" || s == "pixelshader")
        return "FragmentProgram";
    return "";
}

} // namespace quarn::cg
