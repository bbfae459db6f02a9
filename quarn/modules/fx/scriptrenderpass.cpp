#include "quarn/modules/fx/scriptrenderpass.h"

#include "quarn/objects/camera.h"
#include "quarn/render/renderer.h"

namespace quarn::fx {

ScriptRenderPass::~ScriptRenderPass() = default;

void ScriptRenderPass::compile(quarn::render::backend::CommandList& commands)
{
    RenderPass::compile(commands);
    m_notice.logOnce(getName());
}

void ScriptRenderPass::drawImpl(quarn::scene::VisibilitySet&, quarn::render::Renderer& renderer,
                                quarn::objects::Camera* camera)
{
    if (!m_script || !camera)
        return;
    quarn::logic::Script::ParameterList arguments;
    arguments.emplace_back(quarn::render::RendererRefPtr(&renderer));
    arguments.emplace_back(quarn::objects::CameraRefPtr(camera));
    m_script->call("render", arguments);
}

} // namespace quarn::fx
