#pragma once

#include <map>
#include <string>

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

// The command lists of the scenes referenced during one import, by asset
// name: a scene referenced several times is read once.
struct ReferenceCache
{
    std::map<std::string, MELCommandList> lists;
};

} // namespace quarn::maya
