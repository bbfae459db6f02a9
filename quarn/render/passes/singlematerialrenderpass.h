#pragma once

#include "quarn/render/passes/defaultrenderpass.h"

namespace quarn::render::passes {

// A default pass that draws everything with its global shader.
class SingleMaterialRenderPass : public DefaultRenderPass
{
public:
    SingleMaterialRenderPass();
};

} // namespace quarn::render::passes
