#pragma once

#include <string>

namespace quarn::assets {

// Names that come from data (scripts, levels, serialized paths, includes) are
// served only as relative paths that stay below the directory they are looked
// up in: no absolute or drive path, no ".." component.
bool isServableName(const std::string& name);

} // namespace quarn::assets
