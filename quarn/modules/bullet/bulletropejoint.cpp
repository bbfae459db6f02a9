/*
 * Simulates a rope as a Bullet soft body: a chain of nodes joined by links, with each end anchored
 * to a rigid body or pinned in the world. Building places the nodes on a straight line between the
 * two attachments and adds the chain to the space's world. Later attachment changes move the end
 * nodes of the live rope, and nodePosition reads the simulated shape back.
 */
#include "quarn/modules/bullet/bulletropejoint.h"

#include <vector>

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/core/logger.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletspace.h"

namespace quarn::bullet {

using quarn::math::Vector;

namespace {

btVector3 toBt(const Vector& v)
{
    return btVector3(v.x, v.y, v.z);
}

// Where an end of the rope hangs: the body's pose carries the attachment
// into the world; without a body the anchor point is taken as it is.
Vector endPoint(quarn::physics::Body* body, const Vector& attachment, const Vector& anchor)
{
    if (!body)
        return anchor;
    // The attachment is in the body's own space, so it is rotated before the position is added.
    const Vector offset = body->orientation().rotate(attachment);
    const Vector p = body->position();
    return Vector(p.x + offset.x, p.y + offset.y, p.z + offset.z, 1.0f);
}

btRigidBody* rigidOf(quarn::physics::Body* body)
{
    auto* bulletBody = dynamic_cast<BulletBody*>(body);
    return bulletBody ? bulletBody->rigidBody() : nullptr;
}

} // namespace

void BulletRopeJoint::destroyImpl()
{
    if (!m_rope)
        return;
    // The space remembered at build time is used, as that is where the rope was added. It must
    // leave the world before it is deleted.
    auto* space = dynamic_cast<BulletSpace*>(m_ropeSpace);
    if (space && space->world())
        space->world()->removeSoftBody(m_rope);
    delete m_rope;
    m_rope = nullptr;
    m_ropeSpace = nullptr;
}

void BulletRopeJoint::buildImpl()
{
    destroyImpl();
    auto* space = dynamic_cast<BulletSpace*>(getSpace());
    if (!space || !space->world())
        return;
    const int count = getNodeCount();
    // Two nodes are the minimum: a single one would have no link, and the spacing below would
    // divide by zero.
    if (count < 2) {
        QUARN_LOG(LOG_WARNING) << TOO_SHORT << " (" << count << " asked for)" << std::endl;
        return;
    }
    space->requireBroadphaseRoom("quarn::bullet::BulletRopeJoint::buildImpl");
    const Vector start = endPoint(getBody1(), getAttachment1(), anchor1());
    const Vector end = endPoint(getBody2(), getAttachment2(), anchor2());
    const btVector3 from = toBt(start);
    const btVector3 to = toBt(end);
    setLength((to - from).length());

    std::vector<btVector3> positions(count);
    std::vector<btScalar> masses(count, 1.0f);
    // Nodes are spaced evenly, both ends included: with 5 nodes, node 1 lies a quarter of the way
    // along.
    for (int i = 0; i < count; ++i)
        positions[i] = from + (to - from) * (btScalar(i) / btScalar(count - 1));
    auto* rope = new btSoftBody(space->softBodyWorldInfo(), count, positions.data(), masses.data());
    for (int i = 0; i + 1 < count; ++i)
        rope->appendLink(i, i + 1);
    rope->m_cfg.kDP = 0.05f;
    rope->m_cfg.kDG = 1.0f;
    rope->m_cfg.kLF = 1.0f;
    rope->m_cfg.viterations = 8;
    rope->m_cfg.piterations = 8;
    // Scales the equal starting masses to the total, so 10 over 5 nodes gives 2 each. Ends are
    // pinned only afterwards; a pinned end loses its share and the other nodes keep theirs.
    rope->setTotalMass(getTotalMass(), false);
    if (btRigidBody* body = rigidOf(getBody1()))
        rope->appendAnchor(0, body);
    else
        rope->setMass(0, 0.0f);
    if (btRigidBody* body = rigidOf(getBody2()))
        rope->appendAnchor(count - 1, body);
    else
        rope->setMass(count - 1, 0.0f);
    space->world()->addSoftBody(rope);
    m_rope = rope;
    m_ropeSpace = space;
    setDirty(false);
}

// Shifts an end node of the live rope to a new attachment. Without a rope or a body there is
// nothing to move.
void BulletRopeJoint::moveEnd(int node, quarn::physics::Body* body, const Vector& attachment)
{
    if (!m_rope || !body)
        return;
    btSoftBody::Node& end = m_rope->m_nodes[node];
    end.m_x = toBt(endPoint(body, attachment, Vector()));
    for (int i = 0; i < m_rope->m_anchors.size(); ++i) {
        btSoftBody::Anchor& anchor = m_rope->m_anchors[i];
        // The anchor stores its own point in the body's space. Left unchanged, it would pull the
        // node back to the old attachment.
        if (anchor.m_node == &end)
            anchor.m_local = anchor.m_body->getInterpolationWorldTransform().inverse() * end.m_x;
    }
}

void BulletRopeJoint::setAttachment1(const Vector& attachment)
{
    moveEnd(0, getBody1(), attachment);
    RopeJoint::setAttachment1(attachment);
}

void BulletRopeJoint::setAttachment2(const Vector& attachment)
{
    // The last node's index comes from the rope, so it must exist; otherwise only the setting is
    // stored for the next build.
    if (m_rope)
        moveEnd(m_rope->m_nodes.size() - 1, getBody2(), attachment);
    RopeJoint::setAttachment2(attachment);
}

Vector BulletRopeJoint::nodePosition(int index) const
{
    // An unbuilt rope or an index out of range yields the origin.
    if (!m_rope || index < 0 || index >= m_rope->m_nodes.size())
        return Vector(0.0f, 0.0f, 0.0f, 1.0f);
    const btVector3& x = m_rope->m_nodes[index].m_x;
    return Vector(x.x(), x.y(), x.z(), 1.0f);
}

} // namespace quarn::bullet
