#include "quarn/render/passes/singlematerialrenderpass.h"

#include "quarn/render/singlematerialrenderqueue.h"

namespace quarn::render::passes {

SingleMaterialRenderPass::SingleMaterialRenderPass()
{
    setRenderQueue(new SingleMaterialRenderQueue);
}

} // namespace quarn::render::passes
