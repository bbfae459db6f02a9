#pragma once

#include <string>

#include "quarn/modules/cg/cgast.h"
#include "quarn/modules/cg/cgtranslation.h"

namespace quarn::cg {

// Translates the entry point of a parsed Cg unit into GLSL 1.20 for the
// compatibility profile. Only the functions the entry point reaches are
// written. Throws CgCompileError for what the translation does not support.
Translation emitGlsl(const TranslationUnit& unit, const std::string& entry, CgStage stage);

// The GLSL spelling of a Cg type without its array size ("mat3x4", "vec2").
std::string glslTypeName(const Type& type);

} // namespace quarn::cg
