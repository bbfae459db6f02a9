#include "quarn/render/passes/orthogonalrenderpass.h"

#include "quarn/graphics/display.h"
#include "quarn/objects/visual.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/displayscopes.h"
#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::render::passes {

using quarn::graphics::Display;
using quarn::math::Matrix;

OrthogonalRenderPass::OrthogonalRenderPass()
{
    setName("OrthogonalRenderPass");
    RendererRefPtr renderer = new Renderer;
    renderer->addPass(new RenderPass);
    setRenderer(renderer.get());
    quarn::objects::CameraRefPtr camera = new quarn::objects::Camera;
    camera->setParallel(true);
    camera->setWidth(2.0f);
    camera->setHeight(2.0f);
    camera->setNearPlane(-1.0f);
    camera->setFarPlane(1.0f);
    setCamera(camera.get());
}

const Matrix& OrthogonalRenderPass::defaultProjection()
{
    static const Matrix projection(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f,
                                   0.0f, 0.0f, 1.0f);
    return projection;
}

void OrthogonalRenderPass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer&, quarn::objects::Camera*)
{
    quarn::objects::Camera* own = getCamera();
    const Matrix& projection = own ? own->projectionMatrix() : defaultProjection();
    Display& display = Display::instance();
    MatrixScope matrices(display, {Display::MATRIX_PROJECTION, Display::MATRIX_MODELVIEW});
    display.loadMatrix(Display::MATRIX_PROJECTION, projection);
    display.loadMatrix(Display::MATRIX_MODELVIEW, Matrix::IDENTITY);

    const quarn::scene::VisibilitySet* visible = &visibilitySet;
    Renderer* renderer = getRenderer();
    quarn::objects::Node* scene = getScene();
    if (renderer && scene) {
        // Everything counts as inside: overlays are not culled.
        renderer->begin(scene);
        scene->traverse(*renderer, 1);
        renderer->end();
        visible = &renderer->visibilitySet();
    }

    RenderQueue& queue = renderQueue();
    RenderRequest request;
    for (quarn::objects::Node* node : visible->visible()) {
        quarn::objects::Visual* visual = node->getVisual();
        if (!visual)
            continue;
        const Matrix& model = node->matrixAbsolute();
        queue.setModelMatrix(model);
        queue.setModelViewMatrix(model);
        queue.setModelViewProjectionMatrix(projection.multiply(model));
        request.node = node;
        queue.enqueue(*visual, request);
    }
    request.node = nullptr;
    queue.flush(request);
}

void OrthogonalRenderPass::compile(backend::CommandList& commands)
{
    RenderPass::compile(commands);
    RenderQueue* queue = RenderQueue::defaultQueue();
    queue->setGlobalShader(getGlobalShader());
    backend::addDrawAllCommands(commands, getCamera(), getScene(), queue);
}

} // namespace quarn::render::passes
