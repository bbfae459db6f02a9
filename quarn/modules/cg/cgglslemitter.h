#pragma once

#include <set>
#include <string>

#include "quarn/modules/cg/cgast.h"
#include "quarn/modules/cg/cgtranslation.h"

namespace quarn::cg {

// Translates the entry point of a parsed Cg unit into GLSL 1.20 for the
// compatibility profile. Only the functions the entry point reaches are
// written. Throws CgCompileError for what the translation does not support.
// The uniform samplers named in shadowSamplers are declared sampler2DShadow
// and read with shadow2D and shadow2DProj; each must be a depth-lookup
// sampler of the translation (UniformInfo::depthLookup) that nothing else
// reads.
Translation emitGlsl(const TranslationUnit& unit, const std::string& entry, CgStage stage,
                     const std::set<std::string>& shadowSamplers = {});

// The GLSL spelling of a Cg type without its array size ("mat3x4", "vec2").
std::string glslTypeName(const Type& type);

} // namespace quarn::cg
