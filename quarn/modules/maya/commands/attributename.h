#pragma once

#include <string>

namespace quarn::maya {

// The short name a node knows an attribute by: without the leading ".",
// without the index brackets, and long names the scenes use shortened.
std::string attributeName(const std::string& text);

} // namespace quarn::maya
