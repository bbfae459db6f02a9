#include "quarn/modules/bullet/bulletdebugdraw.h"

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "quarn/core/logger.h"
#include "quarn/modules/bullet/bulletspace.h"

namespace quarn::bullet {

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

BulletDebugDraw::BulletDebugDraw() : m_lines(new BulletDebugLines) {}

BulletDebugDraw::~BulletDebugDraw()
{
    m_lines = nullptr;
}

void BulletDebugDraw::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                               const btVector3& toColor)
{
    m_lines->addVertex(point(from), color(fromColor));
    m_lines->addVertex(point(to), color(toColor));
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
    world->setDebugDrawer(nullptr);
    m_lines->commit();
}

} // namespace quarn::bullet
