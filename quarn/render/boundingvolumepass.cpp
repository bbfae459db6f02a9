/*
 * Draws the bounding boxes and spheres of visible nodes and of all their ancestors as wireframes
 * over the scene. Two paths lead to the same drawing function: drawImpl calls it directly, while
 * compile adds a CULL and a CALLBACK command, and the callback calls it when the list runs. One
 * box and one sphere serve every node, placed by a model matrix worked out from that node's
 * bounds. All of them are enqueued first and flushed together at the end.
 */
#include "quarn/render/boundingvolumepass.h"

#include <set>

#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::render {

using quarn::math::Matrix;
using quarn::math::Vector;
using quarn::objects::Node;

namespace {

void enqueueAt(RenderQueue& queue, RenderRequest& request, quarn::objects::Visual& visual, const Matrix& model,
               const Matrix& view, const Matrix& projection)
{
    const Matrix modelView = view * model;
    queue.setModelMatrix(model);
    queue.setModelViewMatrix(modelView);
    queue.setModelViewProjectionMatrix(projection.multiply(modelView));
    request.modelMatrix = &model;
    request.modelViewMatrix = &modelView;
    queue.enqueue(visual, request);
    // modelView ends with this call and model with the caller's block, so the request must not
    // keep their addresses.
    request.modelMatrix = nullptr;
    request.modelViewMatrix = nullptr;
}

} // namespace

void drawBoundingVolumes(quarn::objects::Camera& camera, const quarn::scene::VisibilitySet& visibilitySet,
                         RenderQueue& queue, quarn::objects::Box* box, quarn::objects::Sphere* sphere)
{
    const Matrix& view = camera.viewMatrix();
    const Matrix& projection = camera.projectionMatrix();
    const Matrix& world = camera.matrixAbsolute();
    // The fourth column of the camera's absolute matrix is its translation, hence its position in
    // the world.
    const Vector position(world(0, 3), world(1, 3), world(2, 3), 1.0f);
    queue.setViewMatrix(view);
    queue.setModelViewMatrix(view);
    queue.setProjectionMatrix(projection);
    queue.setCameraPosition(position);
    RenderRequest request;
    request.viewMatrix = &view;
    request.projectionMatrix = &projection;
    request.cameraPosition = &position;

    // A group's bounds matter as much as its members', though the group has
    // no visual and culling lists only its members.
    std::set<Node*> nodes;
    // Siblings share ancestors, and the set keeps each node once. Its order is by pointer, so the
    // drawing order may differ between runs.
    for (Node* node : visibilitySet.all())
        for (Node* n = node; n; n = n->getParent())
            nodes.insert(n);
    for (Node* node : nodes) {
        request.node = node;
        if (box) {
            Vector minimum, maximum;
            node->getBoundingBox(minimum, maximum);
            // Scale applies first, then translation. Bounds of 1 to 3 on x give scale 2 and centre
            // 2, so a unit box reaching from -0.5 to 0.5 lands on 1 to 3.
            const Matrix model = Matrix::translationMatrix((minimum.x + maximum.x) * 0.5f,
                                                           (minimum.y + maximum.y) * 0.5f,
                                                           (minimum.z + maximum.z) * 0.5f) *
                                 Matrix::scaleMatrix(maximum.x - minimum.x, maximum.y - minimum.y,
                                                     maximum.z - minimum.z);
            enqueueAt(queue, request, *box, model, view, projection);
        }
        if (sphere) {
            Vector center;
            const float radius = node->getBoundingSphere(center);
            // Scaling by the radius fits a sphere of radius 1.
            const Matrix model =
                Matrix::translationMatrix(center.x, center.y, center.z) * Matrix::scaleMatrix(radius, radius, radius);
            enqueueAt(queue, request, *sphere, model, view, projection);
        }
    }
    request.node = nullptr;
    queue.flush(request);
}

void BoundingVolumePass::Callback::set(quarn::objects::Camera* camera, quarn::objects::Box* box,
                                       quarn::objects::Sphere* sphere)
{
    m_camera = camera;
    m_box = box;
    m_sphere = sphere;
}

void BoundingVolumePass::Callback::run(const backend::Command& command)
{
    // In a compiled list this is the set filled by the CULL just before, handed on by
    // prepareCommands.
    quarn::scene::VisibilitySet* set = command.visibilitySet();
    if (m_camera && set)
        drawBoundingVolumes(*m_camera, *set, m_pass.renderQueue(), m_box.get(), m_sphere.get());
}

BoundingVolumePass::BoundingVolumePass()
    : m_box(new quarn::objects::Box(1.0f, 1.0f, 1.0f, 1, 1, 1)), m_sphere(new quarn::objects::Sphere), m_callback(*this)
{
    setName("BoundingVolumePass");
    m_sphere->setSegments(16);
    quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader);
    // With the depth buffer off, lines behind solid geometry still show.
    shader->getOrCreateDepthBufferState()->setEnabled(false);
    shader->getOrCreateFillState()->setMode(quarn::graphics::FillState::FILL_WIREFRAME);
    shader->getOrCreateLightState()->setEnabled(false);
    m_box->setMaterial(shader.get());
    m_sphere->setMaterial(shader.get());
}

BoundingVolumePass::~BoundingVolumePass() = default;

void BoundingVolumePass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer&,
                                  quarn::objects::Camera* camera)
{
    if (!camera || (!m_drawAABBs && !m_drawSpheres))
        return;
    // A null shape turns that kind of volume off.
    drawBoundingVolumes(*camera, visibilitySet, renderQueue(), m_drawAABBs ? m_box.get() : nullptr,
                        m_drawSpheres ? m_sphere.get() : nullptr);
}

void BoundingVolumePass::compile(backend::CommandList& commands)
{
    if (!m_drawAABBs && !m_drawSpheres)
        return;
    RenderPass::compile(commands);
    // Culling needs a camera; without one the pass only switches and clears.
    if (!getCamera() || !getScene())
        return;
    backend::addCullCommand(commands, getScene(), getCamera());
    // The flags and camera are read now, so later changes need another compile to show on this
    // path.
    m_callback.set(getCamera(), m_drawAABBs ? m_box.get() : nullptr,
                   m_drawSpheres ? m_sphere.get() : nullptr);
    // The command holds only the address of a member, so the pass must outlive the list's
    // execution.
    commands.add(backend::Command::callback(&m_callback));
}

} // namespace quarn::render
