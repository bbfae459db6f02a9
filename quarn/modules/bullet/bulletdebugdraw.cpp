/*
 * Turns Bullet's debug output into a visual made of coloured lines. drawWorld() installs this
 * object as the world's drawer for a single pass, during which Bullet calls drawLine() for each
 * line it wants shown. The vertices gather in one line batch of the visual, which is committed
 * once the pass is over.
 */
#include "quarn/modules/bullet/bulletdebugdraw.h"

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "quarn/core/logger.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/bullet/bulletspace.h"

namespace quarn::bullet {

using quarn::visuals::ImmediateModeVisual;

namespace {

quarn::math::Vector point(const btVector3& v)
{
    return quarn::math::Vector(v.x(), v.y(), v.z(), 1.0f);
}

quarn::graphics::Color color(const btVector3& c)
{
    return quarn::graphics::Color(c.x(), c.y(), c.z());
}

} // namespace

BulletDebugDraw::BulletDebugDraw() : m_lines(new ImmediateModeVisual)
{
    quarn::graphics::Shader* shader = m_lines->getOrCreateShader();
    if (auto* fill = shader->getOrCreateFillState())
        fill->setMode(quarn::graphics::FillState::FILL_WIREFRAME);
    if (auto* light = shader->getOrCreateLightState())
        light->setEnabled(false);
    // With the depth buffer off, the lines stay visible through geometry in front of them.
    if (auto* depth = shader->getOrCreateDepthBufferState())
        depth->setEnabled(false);
}

BulletDebugDraw::~BulletDebugDraw()
{
    m_lines = nullptr;
}

void BulletDebugDraw::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                               const btVector3& toColor)
{
    ImmediateModeVisual::Batch* batch = m_lines->getLineBatch();
    // The first line opens the batch and later ones extend it. A line list takes vertices in
    // pairs, so five lines add ten.
    if (!batch) {
        batch = m_lines->begin(quarn::graphics::PrimitiveTypeContainer::LINE_LIST);
        m_lines->setLineBatch(batch);
    }
    m_lines->addVertex(color(fromColor), point(from), batch);
    m_lines->addVertex(color(toColor), point(to), batch);
}

void BulletDebugDraw::drawLine(const btVector3& from, const btVector3& to, const btVector3& lineColor)
{
    drawLine(from, to, lineColor, lineColor);
}

void BulletDebugDraw::reportErrorWarning(const char* warning)
{
    QUARN_LOG(LOG_WARNING) << warning << std::endl;
}

void BulletDebugDraw::drawWorld(BulletSpace& space)
{
    btSoftRigidDynamicsWorld* world = space.world();
    if (!world)
        return;
    world->setDebugDrawer(this);
    world->debugDrawWorld();
    // Detached at once, so the world keeps no pointer to a drawer that may be destroyed before it.
    world->setDebugDrawer(nullptr);
    for (const auto& batch : m_lines->getBatches())
        m_lines->commit(batch.get());
    // Raised after the commits, so whoever reacts to the change finds the complete set of lines.
    m_lines->raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
    m_lines->notifyChange();
}

} // namespace quarn::bullet
