/*
 * Draws a space's debug lines from two entry points, directly with the camera passed in or as a
 * callback in a compiled command list with the stored camera. Both lead to drawLines, which has
 * the world refill the line visual and then renders it through the pass's queue.
 */
#include "quarn/modules/bullet/bulletrenderpass.h"

#include "quarn/graphics/display.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/displayscopes.h"
#include "quarn/render/renderqueue.h"
#include "quarn/render/renderrequest.h"

namespace quarn::bullet {

using quarn::graphics::Display;

BulletRenderPass::BulletRenderPass()
{
    setName("BulletPass");
}

BulletRenderPass::BulletRenderPass(BulletSpace* space) : m_space(space)
{
    setName("BulletPass");
}

void BulletRenderPass::compile(quarn::render::backend::CommandList& commands)
{
    RenderPass::compile(commands);
    // Added after the base pass's commands, so the lines are drawn on top of their outcome.
    commands.add(quarn::render::backend::Command::callback(this));
}

void BulletRenderPass::drawImpl(quarn::scene::VisibilitySet&, quarn::render::Renderer&, quarn::objects::Camera* camera)
{
    drawLines(camera);
}

void BulletRenderPass::run(const quarn::render::backend::Command&)
{
    drawLines(m_camera.get());
}

void BulletRenderPass::setCamera(quarn::objects::Camera* camera)
{
    // Setting the same camera again must not invalidate the owner needlessly.
    if (camera == m_camera.get())
        return;
    m_camera = camera;
    invalidateOwner();
}

void BulletRenderPass::drawLines(quarn::objects::Camera* camera)
{
    if (!m_space || !camera)
        return;
    // The lines have to be collected and committed before their visual is queued below.
    m_debugDraw.drawWorld(*m_space);
    const quarn::math::Matrix view = camera->viewMatrix();
    const quarn::math::Matrix projection = camera->projectionMatrix();

    // The lines are in world coordinates: the model-view is the view.
    Display& display = Display::instance();
    quarn::render::MatrixScope matrices(display, {Display::MATRIX_PROJECTION, Display::MATRIX_MODELVIEW});
    display.loadMatrix(Display::MATRIX_PROJECTION, projection);
    display.loadMatrix(Display::MATRIX_MODELVIEW, view);

    quarn::render::RenderQueue& queue = renderQueue();
    queue.setViewMatrix(view);
    queue.setProjectionMatrix(projection);
    queue.setModelViewMatrix(view);
    quarn::render::RenderRequest request;
    // The request points at the local matrices, so the queue is flushed before they go out of
    // scope.
    request.viewMatrix = &view;
    request.projectionMatrix = &projection;
    queue.enqueue(*m_debugDraw.lines(), request);
    queue.flush(request);
}

} // namespace quarn::bullet
