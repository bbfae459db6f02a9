/*
 * A nested renderer draws its own scene in the middle of another renderer's frame. drawImpl()
 * picks the camera, renderSeparately() brackets the draw with saved matrices, and the outer lights
 * are set up again afterwards. The setters announce a change and then invalidate the owner.
 */
#include "quarn/render/separaterenderpass.h"

#include <sstream>

#include "quarn/core/indentlines.h"
#include "quarn/graphics/display.h"
#include "quarn/math/matrix.h"
#include "quarn/render/displayscopes.h"

namespace quarn::render {

using quarn::graphics::Display;

SeparateRenderPass::SeparateRenderPass() : m_renderer(new Renderer)
{
    setName("SeparateRenderPass");
}

void SeparateRenderPass::drawImpl(quarn::scene::VisibilitySet&, Renderer& renderer, quarn::objects::Camera* camera)
{
    if (!m_renderer || !m_scene)
        return;
    // The pass's own camera wins here, whereas renderSeparately() prefers its argument; the choice
    // must therefore be made before the call.
    renderSeparately(m_camera ? m_camera.get() : camera);
    Renderer::setupLights(renderer.getLights());
}

void SeparateRenderPass::renderSeparately(quarn::objects::Camera* camera)
{
    if (!m_renderer)
        return;
    Display& display = Display::instance();
    MatrixScope matrices(display, {Display::MATRIX_PROJECTION, Display::MATRIX_MODELVIEW});
    // The nested scene starts from identity, not from the outer model-view, which the scope
    // restores on return.
    display.loadMatrix(Display::MATRIX_MODELVIEW, quarn::math::Matrix::IDENTITY);
    m_renderer->renderScene(m_scene.get(), camera ? camera : m_camera.get());
}

void SeparateRenderPass::compile(backend::CommandList& commands)
{
    if (!m_renderer)
        return;
    for (const RenderPassRefPtr& pass : m_renderer->getPasses())
        pass->compile(commands);
}

void SeparateRenderPass::dump(std::ostream& out) const
{
    RenderPass::dump(out);
    if (!m_renderer)
        return;
    // The nested dump is buffered so that each of its lines can be indented.
    std::ostringstream inner;
    m_renderer->dump(inner);
    std::istringstream lines(inner.str());
    quarn::core::indentLines(lines, out);
}

void SeparateRenderPass::setCamera(quarn::objects::Camera* camera)
{
    if (camera == m_camera.get())
        return;
    // Announcing comes before the assignment, while the old camera is still held and can be passed
    // along with the new one.
    announce<quarn::objects::Camera*>("camera", m_camera.get(), camera);
    m_camera = camera;
    invalidateOwner();
}

void SeparateRenderPass::setScene(quarn::objects::Node* scene)
{
    if (scene == m_scene.get())
        return;
    announce<quarn::objects::Node*>("scene", m_scene.get(), scene);
    m_scene = scene;
    invalidateOwner();
}

void SeparateRenderPass::setRenderer(Renderer* renderer)
{
    if (renderer == m_renderer.get())
        return;
    announce<Renderer*>("renderer", m_renderer.get(), renderer);
    m_renderer = renderer;
    invalidateOwner();
}

} // namespace quarn::render
