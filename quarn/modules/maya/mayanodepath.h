#pragma once

#include <string>

namespace quarn::maya {

// A node name that may be a DAG path: "|group1|pCube1" names pCube1 under
// group1, "|pCube1" names pCube1 under any parent, "pCube1" is the name alone.
struct MayaNodePath
{
    MayaNodePath(const std::string& path, int type);

    bool hasParent() const { return !parentPath.empty(); }

    std::string name;
    // The last component of the parent path.
    std::string parentName;
    // The whole parent path with its leading "|".
    std::string parentPath;
    // 0 for any.
    int type;
};

} // namespace quarn::maya
