#pragma once

#include <string>

namespace quarn::system {

// The engine's own wording for the C library errors its file operations meet.
std::string errnoText(int error);

} // namespace quarn::system
