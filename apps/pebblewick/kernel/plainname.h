#pragma once

#include <string>

namespace quarn::pebblewick::kernel {

// A name that becomes one folder or file name of a path: not empty, not "."
// and without "..", path separators or control characters.
bool isPlainName(const std::string& name);

} // namespace quarn::pebblewick::kernel
