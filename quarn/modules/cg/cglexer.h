#pragma once

#include <string_view>

#include "quarn/modules/cg/cgtoken.h"

namespace quarn::cg {

// Splits Cg text into tokens; comments vanish, line continuations join lines.
// Throws CgCompileError on characters Cg has no use for.
TokenList lexCg(std::string_view text, int file);

} // namespace quarn::cg
