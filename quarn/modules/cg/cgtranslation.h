#pragma once

#include <string>
#include <vector>

#include "quarn/modules/cg/cgast.h"

namespace quarn::cg {

enum CgStage
{
    STAGE_VERTEX,
    STAGE_FRAGMENT
};

// Texture units a sampler may take: those the engine's texture state has.
const int CG_TEXTURE_UNITS = 8;

// One uniform of a translated program as the runtime sees it: a leaf value
// (members of struct uniforms are leaves named "s.member").
struct UniformInfo
{
    std::string name;      // the Cg name
    std::string glslName;  // the name in the GLSL text
    Type type;             // the leaf type, with its array size
    std::string semantic;
    int textureUnit = -1;  // samplers only
    std::vector<float> defaults;  // the initial value, when one is given
    // A 2D sampler read by lookups that carry a depth to compare (tex2D with
    // three coordinates, tex2Dproj with four): on a depth texture in compare
    // mode these are shadow lookups, which GLSL spells with its own sampler.
    bool depthLookup = false;
};

// A generic vertex attribute and the index it must be bound to before linking.
struct AttributeBinding
{
    std::string glslName;
    int index = 0;
};

// The GLSL 1.20 text of one entry point and what the runtime needs to feed it.
struct Translation
{
    std::string glsl;
    std::vector<UniformInfo> uniforms;
    std::vector<AttributeBinding> attributes;
};

} // namespace quarn::cg
