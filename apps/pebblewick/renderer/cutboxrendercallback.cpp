/*
 * Draws every box the current world lists for one entity type. Each run copies the camera's
 * matrices and position into members, gives them to the queue, enqueues one shared unit box per
 * entity with its own model matrices, and flushes at the end. The draw state points at those
 * members, so they must stay unchanged until the flush.
 */
#include "apps/pebblewick/renderer/cutboxrendercallback.h"

#include <vector>

#include "apps/pebblewick/renderer/cutboxmaterial.h"
#include "apps/pebblewick/renderer/passworld.h"
#include "quarn/objects/camera.h"
#include "quarn/render/renderqueue.h"

namespace quarn::pebblewick::renderer {

using quarn::math::Matrix;
using quarn::math::Vector;

CutBoxRenderCallback::CutBoxRenderCallback()
    : worldmodel::EntityRenderCallback(CUT_BOX_TYPE), m_boxVisual(new quarn::objects::Box(1.0f))
{
    m_boxVisual->setMaterial(new CutBoxMaterial());
}

void CutBoxRenderCallback::execute()
{
    quarn::objects::Camera* camera = getCamera();
    quarn::render::RenderQueue* queue = getRenderQueue();
    if (!camera || !queue)
        return;
    m_view = camera->viewMatrix();
    m_projection = camera->projectionMatrix();
    const Matrix& cameraWorld = camera->matrixAbsolute();
    // The fourth column of the camera's world matrix holds its translation.
    m_cameraPosition = Vector(cameraWorld(0, 3), cameraWorld(1, 3), cameraWorld(2, 3), 1.0f);
    queue->setViewMatrix(m_view);
    queue->setProjectionMatrix(m_projection);
    queue->setCameraPosition(m_cameraPosition);

    quarn::render::RenderRequest drawState;
    drawState.viewMatrix = &m_view;
    drawState.projectionMatrix = &m_projection;
    drawState.cameraPosition = &m_cameraPosition;
    PassWorld* world = PassWorld::current();
    if (!world)
        return;
    std::vector<quarn::math::OrientedBox> boxes;
    world->entityBoxes(getEntityType(), boxes);
    for (const quarn::math::OrientedBox& box : boxes)
        draw(box, *queue, drawState);
    queue->flush(drawState);
}

void CutBoxRenderCallback::draw(const quarn::math::OrientedBox& box, quarn::render::RenderQueue& queue,
                                quarn::render::RenderRequest& drawState)
{
    const Vector& e = box.halfLengths;
    // The shared box has edge length 1, so it is scaled by twice the half lengths: a half length
    // of 1.5 gives an edge of 3.
    const Matrix model = box.transform * Matrix::scaleMatrix(2.0f * e.x, 2.0f * e.y, 2.0f * e.z);
    const Matrix modelView = m_view * model;
    queue.setModelMatrix(model);
    queue.setModelViewMatrix(modelView);
    queue.setModelViewProjectionMatrix(m_projection.multiply(modelView));
    const Vector center(box.transform(0, 3), box.transform(1, 3), box.transform(2, 3), 1.0f);
    const Vector offset = center - m_cameraPosition;
    // This is the squared distance, 25 for an offset of (3, 4, 0); it orders boxes as the true
    // distance would, without a square root.
    drawState.distance = offset.dot(offset);
    queue.enqueue(*m_boxVisual, drawState);
}

} // namespace quarn::pebblewick::renderer
