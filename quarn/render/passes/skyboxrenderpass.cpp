#include "quarn/render/passes/skyboxrenderpass.h"

#include "quarn/math/quaternion.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/renderqueue.h"

namespace quarn::render::passes {

using quarn::math::Matrix;

void SkyboxRenderPass::UpdateViewCallback::run(const backend::Command&)
{
    m_pass.updateMatrices();
}

SkyboxRenderPass::SkyboxRenderPass() : m_updateView(*this) {}

SkyboxRenderPass::~SkyboxRenderPass() = default;

Matrix SkyboxRenderPass::rotationOnlyView(quarn::objects::Camera& camera)
{
    return camera.rotationAbsolute().inverse().matrix();
}

bool SkyboxRenderPass::updateMatrices()
{
    if (!m_camera)
        return false;
    m_projection = m_camera->projectionMatrix();
    m_view = rotationOnlyView(*m_camera);
    return true;
}

void SkyboxRenderPass::drawImpl(quarn::scene::VisibilitySet&, Renderer&, quarn::objects::Camera*)
{
    if (!updateMatrices())
        return;
    RenderQueue& queue = renderQueue();
    RenderRequest request;
    if (m_visual) {
        queue.setModelViewMatrix(m_view);
        queue.setModelViewProjectionMatrix(m_projection.multiply(m_view));
        queue.enqueue(*m_visual, request);
    }
    queue.flush(request);
}

void SkyboxRenderPass::compile(backend::CommandList& commands)
{
    RenderPass::compile(commands);
    if (!m_camera)
        return;
    commands.add(backend::Command::callback(&m_updateView));
    RenderQueue* queue = RenderQueue::defaultQueue();
    queue->setGlobalShader(getGlobalShader());
    commands.add(backend::Command::drawSingle(queue, &m_projection, &m_view, m_visual.get()));
}

void SkyboxRenderPass::setVisual(quarn::objects::Visual* visual)
{
    if (visual == m_visual.get())
        return;
    m_visual = visual;
    invalidateOwner();
}

void SkyboxRenderPass::setCamera(quarn::objects::Camera* camera)
{
    if (camera == m_camera.get())
        return;
    m_camera = camera;
    invalidateOwner();
}

} // namespace quarn::render::passes
