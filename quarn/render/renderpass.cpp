/*
 * Runs one pass: set up on first use, bind the target, clear, then let drawImpl queue and flush
 * the geometry. The same target and clear settings can instead be compiled into commands, and
 * their setters tell the owner that its compiled commands are out of date. Each pass has its own
 * render queue, which also holds the pass's global shader. renderVisibleNodes does the drawing for
 * the base pass and can be called by derived passes with a set of their own.
 */
#include "quarn/render/renderpass.h"

#include "quarn/graphics/display.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/visual.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/renderer.h"
#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::render {

using quarn::graphics::Display;
using quarn::math::Matrix;
using quarn::math::Vector;

namespace {

// Unbinds the pass's target and puts the saved viewport back when drawing
// ends, also when it ends by an exception.
class TargetScope
{
public:
    // The viewport is saved in the initialiser list, before binding the target or setting its
    // viewport can change it. With a null target the scope leaves the display alone.
    TargetScope(Display& display, quarn::graphics::RenderTarget* target)
        : m_display(display), m_target(target), m_saved(display.getViewport())
    {
        if (!m_target)
            return;
        m_target->bind();
        m_display.setViewport(m_target->getViewport());
    }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;
    ~TargetScope()
    {
        if (!m_target)
            return;
        m_display.setViewport(m_saved);
        m_target->unbind();
    }

private:
    Display& m_display;
    quarn::graphics::RenderTarget* m_target;
    quarn::graphics::Viewport m_saved;
};

} // namespace

RenderPass::RenderPass() : m_renderQueue(RenderQueue::defaultQueue()) {}

RenderPass::~RenderPass() = default;

void RenderPass::setup()
{
    if (m_setupDone)
        return;
    setupImpl();
    // Set after setupImpl returns, so a setup that throws is tried again at the next draw.
    m_setupDone = true;
}

void RenderPass::draw(Renderer& renderer, quarn::objects::Camera* camera)
{
    if (!m_enabled)
        return;
    // A disabled pass has already returned, so its setup waits for the first enabled draw. It runs
    // before the pass's target is bound.
    setup();
    Display& display = Display::instance();
    TargetScope scope(display, m_renderTarget.get());
    // Clearing comes after the target is bound, so it affects this pass's target. Flags of 0 keep
    // what earlier passes drew there.
    if (m_clearFlags != 0)
        display.clear(m_clearFlags, m_clearColor);
    drawImpl(renderer.visibilitySet(), renderer, camera);
}

void RenderPass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer&, quarn::objects::Camera* camera)
{
    if (camera)
        renderVisibleNodes(*camera, *m_renderQueue, visibilitySet);
}

void RenderPass::compile(backend::CommandList& commands)
{
    // The switch comes first so that the viewport and the clear apply to the new target. Derived
    // passes append their draw commands after these three.
    commands.add(backend::Command::switchTarget(m_renderTarget.get()));
    commands.add(backend::Command::viewport(0, 0, -1, -1));
    commands.add(backend::Command::clearTarget(m_clearFlags, m_clearColor, m_clearDepth, m_renderTarget.get()));
}

void RenderPass::setRenderTarget(quarn::graphics::RenderTarget* target)
{
    if (target == m_renderTarget.get())
        return;
    // Observers are told before the assignment: getRenderTarget still returns the old target
    // during the call, and the member keeps that target alive.
    announce<quarn::graphics::RenderTarget*>("renderTarget", m_renderTarget.get(), target);
    m_renderTarget = target;
    invalidateOwner();
}

void RenderPass::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    invalidateOwner();
}

void RenderPass::setClearFlags(std::uint32_t flags)
{
    m_clearFlags = flags;
    invalidateOwner();
}

void RenderPass::setClearColor(const quarn::graphics::Color& color)
{
    m_clearColor = color;
    invalidateOwner();
}

void RenderPass::setClearDepth(float depth)
{
    m_clearDepth = depth;
    invalidateOwner();
}

quarn::graphics::Shader* RenderPass::getGlobalShader() const
{
    return m_renderQueue->getGlobalShader();
}

void RenderPass::setGlobalShader(quarn::graphics::Shader* shader)
{
    m_renderQueue->setGlobalShader(shader);
    invalidateOwner();
}

void RenderPass::setRenderQueue(RenderQueue* queue)
{
    // Null is refused because renderQueue() dereferences the pointer unchecked. The queue already
    // held is skipped because resetting a unique_ptr to its own pointer would delete it. A new
    // queue brings its own global shader.
    if (queue && queue != m_renderQueue.get())
        m_renderQueue.reset(queue);
}

void RenderPass::invalidateOwner()
{
    // A pass without an owner has no compiled commands to renew, so nothing happens.
    if (m_owner)
        m_owner->setCompiled(false);
}

void RenderPass::dumpHeader(std::ostream& out) const
{
    // Header and outputs are separate so that a derived dump can put its own section between them,
    // as QuadRenderPass does with its inputs.
    out << m_name;
    if (!m_enabled)
        out << " (disabled)";
    out << '\n';
}

void RenderPass::dumpOutputs(std::ostream& out) const
{
    if (!m_renderTarget)
        return;
    out << "Outputs:\n";
    m_renderTarget->dump(out);
}

void RenderPass::dump(std::ostream& out) const
{
    dumpHeader(out);
    dumpOutputs(out);
}

void renderVisibleNodes(quarn::objects::Camera& camera, RenderQueue& queue,
                        const quarn::scene::VisibilitySet& visibilitySet)
{
    Display& display = Display::instance();
    const Matrix& world = camera.matrixAbsolute();
    // The last column of the world matrix is the camera's translation.
    const Vector position(world(0, 3), world(1, 3), world(2, 3), 1.0f);
    const Matrix view = display.getMatrix(Display::MATRIX_MODELVIEW);
    const Matrix& projection = camera.projectionMatrix();

    // The near plane of the frustum, unnormalised: its value squared sorts
    // the nodes by depth.
    const Matrix clip = projection.multiply(view);
    // The clip matrix includes the view, so the plane can be applied to world-space centres
    // directly. With an identity view and an OpenGL perspective of near 1 and far 3, the value is
    // -3z - 3: 0 at z = -1 and 6 at z = -3. It is scaled, which does not disturb the order.
    const Vector normal(clip(3, 0) + clip(2, 0), clip(3, 1) + clip(2, 1), clip(3, 2) + clip(2, 2), 0.0f);
    const float offset = clip(3, 3) + clip(2, 3);

    queue.setViewMatrix(view);
    queue.setProjectionMatrix(projection);
    queue.setCameraPosition(position);
    RenderRequest request;
    request.viewMatrix = &view;
    request.projectionMatrix = &projection;
    request.cameraPosition = &position;

    const auto& visible = visibilitySet.visible();
    // Nodes are large and scattered: their world matrices are fetched a few
    // nodes ahead, so the products below do not wait on memory.
    constexpr std::size_t AHEAD = 8;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        // The check keeps the index in range: of 10 nodes, only the first two fetch ahead.
        if (i + AHEAD < visible.size())
            __builtin_prefetch(&visible[i + AHEAD]->matrixAbsolute());
        quarn::objects::Node* node = visible[i];
        quarn::objects::Visual* visual = node->getVisual();
        if (!visual)
            continue;
        const Matrix& model = node->matrixAbsolute();
        const Matrix modelView = view * model;
        // The matrices must be in the queue before enqueue, since the jobs made there refer to the
        // queue's copies.
        queue.setModelMatrix(model);
        queue.setModelViewMatrix(modelView);
        queue.setModelViewProjectionMatrix(projection.multiply(modelView));
        const Vector center = model.multiply3(visual->boundingSphereCenter());
        const float depth = normal.x * center.x + normal.y * center.y + normal.z * center.z + offset;
        request.distance = depth * depth;
        request.center = &center;
        request.node = node;
        queue.enqueue(*visual, request);
    }
    // The last centre was local to the loop body and is gone by now, so the pointer must not reach
    // the flush. The flush itself has to happen here, while the request, view and position the
    // jobs may refer to still exist.
    request.center = nullptr;
    request.node = nullptr;
    queue.flush(request);
}

} // namespace quarn::render
