/*
 * Draws shadow casters in one pass under a single depth shader. The constructor prepares the
 * shader's states and hands it to the pass as the global shader, while visitNode drops everything
 * that is no caster before it can be queued. The two setters change that same shader later, so
 * their effect also reaches any other holder of it.
 */
#include "quarn/modules/fx/shadows/shadowmaprenderer.h"

#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/modules/fx/shadows/shadowcastervisitor.h"
#include "quarn/render/singlematerialrenderqueue.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::fx {

using quarn::render::RenderPass;

ShadowMapRenderer::ShadowMapRenderer(quarn::graphics::Shader* depthShader) : m_depthShader(depthShader)
{
    quarn::render::RenderPassRefPtr pass(new RenderPass);
    auto* queue = new quarn::render::SingleMaterialRenderQueue;
    // With near casters first, the depth test can reject more of the fragments behind them.
    queue->sortMode = quarn::render::RenderQueue::SORT_NEAR_TO_FAR;
    pass->setRenderQueue(queue);
    if (m_depthShader) {
        m_depthShader->getOrCreateCullState()->setMode(quarn::graphics::CullState::CULL_CW);
        quarn::graphics::DepthBufferState* depth = m_depthShader->getOrCreateDepthBufferState();
        depth->setWritable(true);
        depth->setEnabled(true);
        depth->setPolygonOffsetFactor(0.0f);
        depth->setPolygonOffsetUnits(0.0f);
    }
    pass->setGlobalShader(m_depthShader.get());
    addPass(pass.get());
}

ShadowMapRenderer::~ShadowMapRenderer() = default;

void ShadowMapRenderer::visitNode(quarn::objects::Node* node, int code)
{
    if (!node || !isShadowCaster(*node))
        return;
    if (code != 0)
        visibilitySet().addVisible(node);
    else
        visibilitySet().addInvisible(node);
}

// Needs a renderer built with a depth shader. Both offsets are overwritten, so a caller that
// changes one must pass the other again.
void ShadowMapRenderer::setDepthBias(float a, float b)
{
    quarn::graphics::DepthBufferState* depth = m_depthShader->getOrCreateDepthBufferState();
    depth->setPolygonOffsetFactor(a);
    depth->setPolygonOffsetUnits(b);
}

void ShadowMapRenderer::setShaderProgramsIgnored(bool ignored)
{
    // A program state in the global shader takes the place of the casters' own; an empty slot lets
    // theirs through.
    if (ignored)
        m_depthShader->setShaderProgramState(quarn::graphics::Display::instance().createShaderProgramState());
    else
        m_depthShader->clearRenderState(quarn::graphics::RenderState::ID_SHADER_PROGRAM);
}

} // namespace quarn::fx
