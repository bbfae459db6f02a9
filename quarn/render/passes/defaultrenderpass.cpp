#include "quarn/render/passes/defaultrenderpass.h"

#include <optional>

#include "quarn/graphics/display.h"
#include "quarn/math/frustum.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/displayscopes.h"
#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"
#include "quarn/scene/visibilitytester.h"

namespace quarn::render::passes {

DefaultRenderPass::DefaultRenderPass(quarn::objects::Camera* camera, quarn::objects::Node* scene)
    : m_camera(camera), m_scene(scene)
{
}

void DefaultRenderPass::drawImpl(quarn::scene::VisibilitySet&, Renderer&, quarn::objects::Camera* camera)
{
    // The renderer has put its own camera's view on the display; a pass
    // with a camera of its own draws from that one, as its compiled form does.
    const bool ownView = m_camera && m_camera.get() != camera;
    if (m_camera)
        camera = m_camera.get();
    if (!m_scene || !camera)
        return;
    const quarn::math::Matrix& projection = camera->projectionMatrix();
    const quarn::math::Matrix& view = camera->viewMatrix();
    quarn::scene::VisibilitySet visible;
    quarn::scene::SceneGraphVisibilityTester(m_scene.get()).test(quarn::math::Frustum(view, projection), visible);
    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    std::optional<MatrixScope> modelView;
    if (ownView) {
        modelView.emplace(display, std::initializer_list<std::uint32_t>{quarn::graphics::Display::MATRIX_MODELVIEW});
        display.loadMatrix(quarn::graphics::Display::MATRIX_MODELVIEW, view);
    }
    renderVisibleNodes(*camera, renderQueue(), visible);
}

void DefaultRenderPass::compile(backend::CommandList& commands)
{
    RenderPass::compile(commands);
    // Culling needs both; without them the pass only switches and clears.
    if (!m_scene || !m_camera)
        return;
    RenderQueue* queue = renderQueue().clone();
    queue->setGlobalShader(getGlobalShader());
    backend::addCullCommand(commands, m_scene.get(), m_camera.get());
    commands.add(backend::Command::viewport(0, 0, -1, -1));
    commands.add(backend::Command::draw(queue, m_camera.get()));
}

void DefaultRenderPass::setCamera(quarn::objects::Camera* camera)
{
    if (camera == m_camera.get())
        return;
    m_camera = camera;
    invalidateOwner();
}

void DefaultRenderPass::setScene(quarn::objects::Node* scene)
{
    if (scene == m_scene.get())
        return;
    m_scene = scene;
    invalidateOwner();
}

} // namespace quarn::render::passes
