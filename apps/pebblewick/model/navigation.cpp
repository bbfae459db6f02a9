/*
 * Builds a navigation mesh from the Crystal and Statical entities that meet a box, and hands it
 * out. The work is done on demand: getNavMesh and afterRestore each start a build only while
 * m_navMesh is null. The box therefore has to be set before the first of them runs; changing it
 * later leaves the existing mesh as it is until buildNavMesh is called again.
 */
#include "apps/pebblewick/model/navigation.h"

#include <exception>

#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/logger.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

using quarn::math::Vector;
using quarn::navigation::NavMesh;

Navigation::Navigation() : Entity(AB_NEVER, RB_KEEP, BO_NONE) { setUpdateBehaviour(UB_NOUPDATES); }

void Navigation::addToWorld(LevelServices* stage)
{
    Entity::addToWorld(stage);
    if (WorldModel* world = getWorldModel())
        world->addListener(this);
}

void Navigation::removeFromWorld(LevelServices* stage)
{
    if (WorldModel* world = getWorldModel())
        world->removeListener(this);
    Entity::removeFromWorld(stage);
}

void Navigation::afterRestore()
{
    if (!m_navMesh)
        buildNavMesh();
}

NavMesh* Navigation::getNavMesh()
{
    if (!m_navMesh && getWorldModel())
        buildNavMesh();
    return m_navMesh.get();
}

void Navigation::setAabox(const quarn::math::AxisAlignedBox& box)
{
    m_minimum = box.minimum;
    m_maximum = box.maximum;
}

bool Navigation::accepts(const Vector& minimum, const Vector& maximum, const Vector& a, const Vector& b)
{
    const auto within = [&](const Vector& p) {
        return p.x >= minimum.x - TOLERANCE && p.y >= minimum.y - TOLERANCE && p.z >= minimum.z - TOLERANCE &&
               p.x <= maximum.x + TOLERANCE && p.y <= maximum.y + TOLERANCE && p.z <= maximum.z + TOLERANCE;
    };
    // Needed for flat geometry, which the strict overlap test below can miss: with a box from 0 to
    // 10, a floor lying at y 0 fails 0 < 0 there but passes here.
    if (within(a) && within(b))
        return true;
    // Boxes that merely touch do not overlap: geometry starting at x 10 beside a box ending at 10
    // fails 10 < 10.
    return minimum.x < b.x && a.x < maximum.x && minimum.y < b.y && a.y < maximum.y && minimum.z < b.z &&
           a.z < maximum.z;
}

void Navigation::buildNavMesh()
{
    // Set before the geometry is gathered, so a getNavMesh call made during the build returns this
    // mesh instead of starting another build.
    m_navMesh = new NavMesh;
    WorldModel* world = getWorldModel();
    NavMesh::NodeList geometry;
    if (world)
        for (quarn::core::Identifier type : {Crystal::IDENTIFIER, Statical::IDENTIFIER})
            for (Entity* candidate : world->getEntitiesOfType(type)) {
                quarn::objects::Node* node = candidate->getNode();
                if (!node)
                    continue;
                Vector a, b;
                node->getBoundingBox(a, b);
                if (accepts(m_minimum, m_maximum, a, b))
                    quarn::navigation::collectGeometryNodes(node, geometry);
            }

    m_navMesh->minimum = m_minimum;
    m_navMesh->maximum = m_maximum;
    try {
        m_navMesh->build(geometry, quarn::navigation::RecastConfiguration());
    } catch (const std::exception& error) {
        // Creatures then find no routes, which they survive; a throw here
        // would break off the world's restore.
        QUARN_LOG(LOG_ERROR) << "Navigation '" << getName() << "': " << error.what() << std::endl;
        // Discards whatever the failed build had filled in. As the pointer is not null, getNavMesh
        // and afterRestore do not try again.
        m_navMesh = new NavMesh;
        m_navMesh->minimum = m_minimum;
        m_navMesh->maximum = m_maximum;
    }
    QUARN_LOG(LOG_INFO) << "Navigation '" << getName() << "': " << m_navMesh->nodes.size() << " polygons from "
                        << geometry.size() << " nodes" << std::endl;

    quarn::core::RefPtr<quarn::objects::Visual> debug(m_navMesh->createDebugMesh());
    // A rebuild reuses the entity's node and replaces its visual, so the old debug mesh does not
    // stay beside the new one.
    quarn::objects::NodeRefPtr node(getNode());
    if (!node) {
        node = new quarn::objects::Node;
        node->setName("navigation");
    }
    setNode(node.get());
    node->setVisual(debug.get());
    LevelServices* level = LevelServices::current();
    if (quarn::objects::Node* root = level ? level->getSceneRoot() : nullptr)
        root->addChild(node.get());
}

} // namespace quarn::pebblewick
