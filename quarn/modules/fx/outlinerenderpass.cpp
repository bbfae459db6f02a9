#include "quarn/modules/fx/outlinerenderpass.h"

#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "quarn/render/renderer.h"
#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::fx {

using quarn::graphics::Display;
using quarn::math::Matrix;

OutlineRenderPass::OutlineRenderPass()
    : m_outlineShader(createOutlineShader(m_lineWidth, quarn::graphics::Color(0.0f, 0.0f, 0.0f, 1.0f)))
{
}

OutlineRenderPass::~OutlineRenderPass()
{
    m_exceptions.clear();
}

quarn::graphics::Shader* OutlineRenderPass::createOutlineShader(float width, const quarn::graphics::Color& color)
{
    Display& display = Display::instance();
    auto* shader = new quarn::graphics::Shader;
    quarn::graphics::FillState* fill = display.createFillState();
    fill->setMode(quarn::graphics::FillState::FILL_WIREFRAME);
    fill->setLineSmooth(true);
    fill->setLineWidth(width);
    shader->setFillState(fill);
    quarn::graphics::CullState* cull = display.createCullState();
    cull->setMode(quarn::graphics::CullState::CULL_CW);
    shader->setCullState(cull);
    quarn::graphics::ShadeState* shade = display.createShadeState();
    shade->setMode(quarn::graphics::ShadeState::SHADE_FLAT);
    shader->setShadeState(shade);
    quarn::graphics::MaterialState* material = display.createMaterialState();
    material->setAmbient(color);
    material->setDiffuse(color);
    material->setSpecular(color);
    material->setShininess(0.0f);
    shader->setMaterialState(material);
    return shader;
}

void OutlineRenderPass::compile(quarn::render::backend::CommandList& commands)
{
    RenderPass::compile(commands);
    m_notice.logOnce(getName());
}

void OutlineRenderPass::drawImpl(quarn::scene::VisibilitySet&, quarn::render::Renderer& renderer,
                                 quarn::objects::Camera* camera)
{
    const Matrix view = Display::instance().getMatrix(Display::MATRIX_MODELVIEW);
    quarn::render::RenderQueue& queue = renderQueue();
    queue.setViewMatrix(view);
    if (camera)
        queue.setProjectionMatrix(camera->projectionMatrix());
    for (quarn::objects::Node* node : renderer.visibilitySet().visible()) {
        quarn::objects::Visual* visual = node->getVisual();
        if (!visual || isException(node))
            continue;
        const quarn::graphics::Shader* shader = visual->shader();
        if (shader && shader->isTransparent())
            continue;
        visual->updateMeshIfDirty();
        const Matrix& model = node->matrixAbsolute();
        const Matrix modelView = view * model;
        queue.setModelMatrix(model);
        queue.setModelViewMatrix(modelView);
        if (camera)
            queue.setModelViewProjectionMatrix(camera->projectionMatrix().multiply(modelView));
        for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes())
            queue.addDrawItem(visual->getVertexBuffer(), subMesh->getIndexBuffer(), m_outlineShader.get());
    }
    quarn::render::RenderRequest request;
    request.viewMatrix = &view;
    queue.flush(request);
}

void OutlineRenderPass::addException(quarn::objects::Node* node)
{
    if (node)
        m_exceptions.insert(node);
}

void OutlineRenderPass::removeException(quarn::objects::Node* node)
{
    if (node)
        m_exceptions.erase(node);
}

} // namespace quarn::fx
