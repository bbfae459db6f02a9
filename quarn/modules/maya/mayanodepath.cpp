#include "quarn/modules/maya/mayanodepath.h"

namespace quarn::maya {

MayaNodePath::MayaNodePath(const std::string& path, int type) : type(type)
{
    if (path.empty() || path[0] != '|') {
        name = path;
        return;
    }
    std::size_t last = path.rfind('|');
    name = path.substr(last + 1);
    if (last == 0)
        return;
    parentPath = path.substr(0, last);
    // The parent's own name is the last component of its path.
    parentName = parentPath.substr(parentPath.rfind('|') + 1);
}

} // namespace quarn::maya
