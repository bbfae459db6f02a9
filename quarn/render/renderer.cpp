/*
 * Culls a scene graph into lists of lights, cameras and visible nodes, then runs the passes over
 * that result. The traversal calls back into the visit methods between begin and end, and render
 * loads the lights before the first pass draws. The lists last until the next begin and hold
 * lights and cameras as plain pointers, so these must still exist when render is called again
 * without culling. The count of light units in use is shared by all renderers.
 */
#include "quarn/render/renderer.h"

#include <algorithm>

#include "quarn/core/assert.h"
#include "quarn/core/logger.h"
#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/frustum.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/visual.h"
#include "quarn/render/displayscopes.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::render {

using quarn::graphics::Display;
using quarn::math::Matrix;

namespace {

std::uint32_t s_lightUnitsInUse = 0;

// Incomplete primitives are dropped: 7 vertices make 2 triangles as a list and 5 as a strip. The
// guards keep the unsigned subtraction from wrapping, as 1 - 2 would give 4294967295. Unknown
// types count as 0.
std::uint32_t primitivesOf(std::int32_t type, std::uint32_t n)
{
    using quarn::graphics::IndexBuffer;
    switch (type) {
    case IndexBuffer::POINT_LIST:
        return n;
    case IndexBuffer::LINE_LIST:
        return n / 2;
    case IndexBuffer::LINE_STRIP:
        return n > 0 ? n - 1 : 0;
    case IndexBuffer::TRIANGLE_LIST:
        return n / 3;
    case IndexBuffer::TRIANGLE_STRIP:
    case IndexBuffer::TRIANGLE_FAN:
        return n >= 3 ? n - 2 : 0;
    default:
        return 0;
    }
}

} // namespace

std::uint32_t countTriangles(const quarn::objects::Visual* visual)
{
    const quarn::graphics::VertexBuffer* vertices = visual ? visual->getVertexBuffer() : nullptr;
    if (!vertices)
        return 0;
    std::uint32_t triangles = 0;
    for (const auto& subMesh : visual->getSubMeshes()) {
        quarn::graphics::IndexBuffer* indices = subMesh->getIndexBuffer();
        if (indices) {
            // A negative range count stands for the whole index buffer.
            const std::int32_t range = indices->getRangeCount();
            triangles += indices->countPrimitives(range >= 0 ? std::uint32_t(range) : indices->getIndexCount());
        } else {
            triangles += primitivesOf(vertices->getPrimitiveType(), vertices->getVertexCount());
        }
    }
    return triangles;
}

Renderer::Renderer() : m_visibilitySet(std::make_unique<quarn::scene::VisibilitySet>()) {}

Renderer::~Renderer()
{
    m_lights.clear();
    m_cameras.clear();
    m_passes.clear();
}

void Renderer::renderScene(quarn::objects::Node* scene, quarn::objects::Camera* camera)
{
    QUARN_ASSERT(scene);
    QUARN_ASSERT(camera);
    Display& display = Display::instance();
    QUARN_ASSERT(display.isOpen());

    ViewportScope viewport(display);
    // An empty viewport leaves the display's own in force. The cast makes the product 64-bit,
    // since 70000 by 70000 is 4.9 billion and exceeds 32 bits.
    if (std::int64_t(m_viewport.width) * m_viewport.height > 0)
        display.setViewport(m_viewport);

    Matrix view;
    {
        // The camera's view is multiplied onto whatever the display holds and read back for the
        // frustum. The scope ends before render, which multiplies the same view in itself;
        // otherwise it would apply twice.
        MatrixScope modelView(display, {Display::MATRIX_MODELVIEW});
        display.multMatrix(Display::MATRIX_MODELVIEW, camera->viewMatrix());
        view = display.getMatrix(Display::MATRIX_MODELVIEW);
        // The projection is not part of the scope, so it stays loaded for the passes.
        display.loadMatrix(Display::MATRIX_PROJECTION, camera->projectionMatrix());
    }
    const quarn::math::Frustum frustum(view, camera->projectionMatrix());

    begin(scene);
    scene->traverseCull(*this, frustum);
    end();
    if (m_statisticsEnabled)
        updateStatistics();
    render(camera);
}

void Renderer::render(quarn::objects::Camera* camera)
{
    Display& display = Display::instance();
    MatrixScope modelView(display, {Display::MATRIX_MODELVIEW});
    if (camera)
        display.multMatrix(Display::MATRIX_MODELVIEW, camera->viewMatrix());
    // Lights are placed relative to the current model-view matrix, so this has to follow the
    // camera's view.
    setupLights(m_lights);
    SceneScope scene(display);
    // By index: a pass may add passes while it draws.
    for (std::size_t i = 0; i < m_passes.size(); ++i) {
        // The local reference keeps the pass alive if it is removed from the list while it draws.
        RenderPassRefPtr pass = m_passes[i];
        pass->draw(*this, camera);
    }
}

void Renderer::begin(quarn::objects::Node*)
{
    m_lights.clear();
    m_cameras.clear();
    m_visibilitySet->clear();
    // The check belongs to culling: render called alone with an empty list draws nothing.
    if (m_passes.empty()) {
        QUARN_LOG(LOG_WARNING) << "Renderer has no render passes, adding default pass!" << std::endl;
        addPass(new RenderPass);
    }
}

void Renderer::visitNode(quarn::objects::Node* node, int code)
{
    // Hidden nodes and nodes without a visual enter neither set. For the rest, code 0 means
    // invisible.
    if (node->isHidden() || !node->getVisual())
        return;
    if (code != 0)
        m_visibilitySet->addVisible(node);
    else
        m_visibilitySet->addInvisible(node);
}

void Renderer::visitLight(quarn::objects::Light* light, int)
{
    // The code is ignored, since a light outside the frustum can still shine on visible nodes.
    // Disabled lights take up no unit.
    if (light->isEnabled())
        m_lights.push_back(light);
}

void Renderer::visitCamera(quarn::objects::Camera* camera, int)
{
    m_cameras.push_back(camera);
}

void Renderer::addPass(RenderPass* pass)
{
    if (pass)
        m_passes.emplace_back(pass);
}

void Renderer::removePass(RenderPass* pass)
{
    std::erase_if(m_passes, [pass](const RenderPassRefPtr& p) { return p.get() == pass; });
}

void Renderer::removeAllPasses()
{
    // The copy holds references, so each pointer stays valid while removePass, which may be
    // overridden, shrinks the real list. For a pass listed twice, the second call finds nothing
    // left.
    const PassList copy = m_passes;
    for (const RenderPassRefPtr& pass : copy)
        removePass(pass.get());
}

void Renderer::dump(std::ostream& out) const
{
    out << "Render passes (" << m_passes.size() << "):\n";
    for (const RenderPassRefPtr& pass : m_passes) {
        out << "- ";
        pass->dump(out);
    }
}

void Renderer::setupLights(const LightList& lights)
{
    Display& display = Display::instance();
    const auto count = std::uint32_t(lights.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        // A scope per light keeps one light's matrix from being multiplied into the next.
        MatrixScope modelView(display, {Display::MATRIX_MODELVIEW});
        display.multMatrix(Display::MATRIX_MODELVIEW, lights[i]->matrixAbsolute());
        display.setLight(i, lights[i]);
    }
    // After a call with 3 lights, a call with 1 loads unit 0 and switches off units 1 and 2.
    for (std::uint32_t unit = count; unit < s_lightUnitsInUse; ++unit)
        display.setLight(unit, nullptr);
    s_lightUnitsInUse = count;
}

std::uint32_t Renderer::lightUnitsInUse()
{
    return s_lightUnitsInUse;
}

void Renderer::setStatisticsEnabled(bool enabled)
{
    // The pointers are looked up before the flag is set, because updateStatistics uses them
    // without a null check.
    if (enabled) {
        auto& statistics = quarn::core::Statistics::instance();
        m_visibleNodesStat = &statistics.getStat("renderer", "visibleNodes");
        m_trianglesStat = &statistics.getStat("renderer", "triangles");
        m_verticesStat = &statistics.getStat("renderer", "vertices");
    }
    m_statisticsEnabled = enabled;
}

void Renderer::updateStatistics()
{
    const auto& visible = m_visibilitySet->visible();
    m_visibleNodesStat->setValue(float(visible.size()));
    // Walking all visible nodes is the costly part, so it is skipped unless one of the two totals
    // has a listener.
    if (!m_trianglesStat->hasListeners() && !m_verticesStat->hasListeners())
        return;
    // Summed as double because a float holds whole numbers exactly only up to 16777216; rounding
    // then happens once, at the end.
    double triangles = 0.0;
    double vertices = 0.0;
    for (const quarn::objects::Node* node : visible) {
        const quarn::objects::Visual* visual = node->getVisual();
        triangles += countTriangles(visual);
        if (visual && visual->getVertexBuffer())
            vertices += visual->getVertexBuffer()->getVertexCount();
    }
    m_trianglesStat->setValue(float(triangles));
    m_verticesStat->setValue(float(vertices));
}

} // namespace quarn::render
