#pragma once

#include <optional>

#include "quarn/modules/cg/cgast.h"

namespace quarn::cg {

// Parses preprocessed Cg tokens, with the effect constructs (texture and
// sampler_state declarations, annotations, techniques and passes), into a
// TranslationUnit. Throws CgCompileError at the first fault.
TranslationUnit parseCg(const TokenList& tokens);

// The type a built-in type name stands for ("float3x4", "half2", "sampler2D"),
// or nothing for other words.
std::optional<Type> builtinType(const std::string& name);

} // namespace quarn::cg
