#include "quarn/physics/body.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "quarn/graphics/material.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/joint.h"

namespace quarn::physics {

namespace {

// Ids are process-wide serial numbers; the game keys recordings by them.
std::int32_t nextBodyId()
{
    static std::atomic<std::int32_t> counter{0};
    return counter.fetch_add(1);
}

} // namespace

Body::Body() : m_id(nextBodyId()) {}

Body::Body(const Body& other)
    : WeakRefCounted(other), m_shapeType(other.m_shapeType), m_objectKind(other.m_objectKind),
      m_enabled(other.m_enabled), m_space(other.m_space), m_id(nextBodyId()),
      m_collisionGroup(other.m_collisionGroup), m_collisionMask(other.m_collisionMask), m_dynamic(other.m_dynamic),
      m_mass(other.m_mass), m_changedFlags(other.m_changedFlags), m_reportMask(other.m_reportMask),
      m_node(other.m_node), m_collisionVisual(other.m_collisionVisual), m_surface(other.m_surface)
{
}

Body::~Body()
{
    // A space holds a reference to every body of its list, so a body only
    // dies here once it has left the list; nothing is left to remove.
    m_space = nullptr;
    // The joints go from a list of their own: a dying joint takes itself
    // out of this body's list.
    JointList joints;
    joints.swap(m_joints);
    joints.clear();
    m_surface = nullptr;
    m_collisionVisual = nullptr;
    m_node = nullptr;
    m_contacts.clear();
}

void Body::addJoint(Joint* joint)
{
    if (std::find(m_joints.begin(), m_joints.end(), joint) == m_joints.end())
        m_joints.emplace_back(joint);
}

bool Body::removeJoint(Joint* joint)
{
    auto found = std::find(m_joints.begin(), m_joints.end(), joint);
    if (found == m_joints.end())
        return false;
    m_joints.erase(found);
    return true;
}

void Body::clearJoints()
{
    JointList joints;
    joints.swap(m_joints);
}

void Body::dump(std::ostream& out) const
{
    out << "Joints: " << m_joints.size() << '\n';
    for (const quarn::core::RefPtr<Joint>& joint : m_joints)
        joint->dump(out);
}

void Body::setNode(quarn::objects::Node* node)
{
    m_node = node;
}

void Body::setSurface(PhysicsSurface* surface)
{
    m_surface = surface;
}

void Body::setCollisionVisual(quarn::objects::Visual* visual)
{
    if (visual == m_collisionVisual.get())
        return;
    m_collisionVisual = visual;
    if (visual && visual->getMaterial()) {
        if (auto* surface = dynamic_cast<PhysicsSurface*>(visual->getMaterial()->getSurface().get()))
            setSurface(surface);
    }
    shapeChanged();
}

quarn::objects::Visual* Body::shapeVisual() const
{
    if (m_collisionVisual)
        return m_collisionVisual.get();
    if (m_node && m_node->getVisual())
        return m_node->getVisual();
    throw std::runtime_error(EMPTY_COLLISION_SHAPE);
}

} // namespace quarn::physics
