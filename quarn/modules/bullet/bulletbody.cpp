/*
 * Ties an engine body to the Bullet object that stands for it. build() makes a rigid or static
 * object on the collision shape and buildGhost() a ghost, and both first drop the old object
 * through deleteObjects(), which takes it out of the world and releases the joints on it. Pose,
 * velocity and force calls then go straight to that object, so most of this state lasts only as
 * long as the object does. World membership is kept apart from the object, which lets
 * rejoinWorld() put a rebuilt one back.
 */
#include "quarn/modules/bullet/bulletbody.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/modules/bullet/bulletconvert.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/physics/joint.h"

namespace quarn::bullet {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

Vector withW1(const btVector3& v)
{
    return Vector(v.x(), v.y(), v.z(), 1.0f);
}

} // namespace

BulletBody::BulletBody() = default;

// The Bullet pointers start out null, so the copy never deletes the source's objects; it needs a
// build of its own.
BulletBody::BulletBody(const BulletBody& other) : Body(other) {}

BulletBody::~BulletBody()
{
    clearShape();
    destroyImpl();
    // Goes after the rigid body, which holds a pointer to it until destroyImpl() has deleted it.
    delete m_motionState;
    m_motionState = nullptr;
    m_triangleCorners.clear();
}

// Null when the body is in no space or in one that is not a BulletSpace.
BulletSpace* BulletBody::bulletSpace() const
{
    return dynamic_cast<BulletSpace*>(getSpace());
}

// Goes by which pointer is set, while collisionObject() goes by m_objectKind; a rigid body handed
// in through setRigidBody() is therefore found here whatever the kind says.
btCollisionObject* BulletBody::currentObject() const
{
    if (m_staticObject)
        return m_staticObject;
    if (m_rigidBody)
        return m_rigidBody;
    return m_ghostObject;
}

btCollisionObject* BulletBody::collisionObject() const
{
    switch (m_objectKind) {
    case OBJECT_RIGID:
        return m_rigidBody;
    case OBJECT_STATIC:
        return m_staticObject;
    case OBJECT_GHOST:
        return m_ghostObject;
    default:
        return nullptr;
    }
}

void BulletBody::leaveWorld()
{
    if (!m_objectInWorld)
        return;
    // The space recorded with the object is used, not the body's present one, because that is the
    // world the object has to leave.
    if (BulletSpace* space = m_worldSpace) {
        // The flag is put back after the removal, so that rejoinWorld() can still tell that the
        // body belongs in the world.
        const bool member = m_worldMember;
        space->removeFromWorld(this);
        m_worldMember = member;
    }
    m_objectInWorld = nullptr;
    m_worldSpace = nullptr;
}

void BulletBody::rejoinWorld()
{
    BulletSpace* space = bulletSpace();
    // A disabled body stays out even if it is a member; setEnabled(true) adds it later.
    if (m_worldMember && space && m_enabled && space->containsBody(this))
        space->addToWorld(this);
}

void BulletBody::deleteObjects()
{
    leaveWorld();
    // Constraints and rope anchors hold the rigid body; they go first and
    // are built again on the new one before the next step.
    if (m_rigidBody) {
        // Iterating over a copy keeps the loop valid if destroying a joint changes the body's own
        // list.
        const JointList joints = getJoints();
        for (const quarn::core::RefPtr<quarn::physics::Joint>& joint : joints) {
            joint->destroyImpl();
            joint->setDirty(true);
        }
    }
    delete m_rigidBody;
    delete m_staticObject;
    delete m_ghostObject;
    m_rigidBody = nullptr;
    m_staticObject = nullptr;
    m_ghostObject = nullptr;
}

// ---- contact response and pose ----

bool BulletBody::isContactResponseDisabled() const
{
    const btCollisionObject* object = collisionObject();
    return object && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// Answers the former state, so a caller can restore it afterwards. The flag lives on the Bullet
// object alone: without an object nothing is stored, and build() does not carry it over to a new
// one.
bool BulletBody::setContactResponseDisabled(bool disabled)
{
    const bool old = isContactResponseDisabled();
    if (btCollisionObject* object = collisionObject()) {
        int flags = object->getCollisionFlags();
        if (disabled && !old)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else if (!disabled && old)
            flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
    }
    return old;
}

Vector BulletBody::position() const
{
    const btCollisionObject* object = currentObject();
    return object ? withW1(object->getWorldTransform().getOrigin()) : Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

void BulletBody::setPosition(const Vector& position)
{
    const btVector3 origin = toBullet(position);
    if (m_staticObject) {
        m_staticObject->getWorldTransform().setOrigin(origin);
        return;
    }
    // Bullet reads a rigid body's starting pose from its motion state, so writing it here as well
    // makes the next dynamic build begin at this position.
    if (m_motionState)
        m_motionState->m_graphicsWorldTrans.setOrigin(origin);
    if (m_rigidBody)
        m_rigidBody->getWorldTransform().setOrigin(origin);
    else if (m_ghostObject)
        m_ghostObject->getWorldTransform().setOrigin(origin);
}

Quaternion BulletBody::orientation() const
{
    const btCollisionObject* object = currentObject();
    return object ? fromBullet(object->getWorldTransform().getRotation()) : Quaternion();
}

void BulletBody::setOrientation(const Quaternion& orientation)
{
    // toBullet() inverts the rotation and orientation() inverts it again on the way out: (0, 0,
    // 0.6, 0.8) is stored as (0, 0, -0.6, 0.8) and comes back unchanged.
    const btQuaternion rotation = toBullet(orientation);
    switch (m_objectKind) {
    case OBJECT_RIGID:
        if (m_motionState)
            m_motionState->m_graphicsWorldTrans.setRotation(rotation);
        if (m_rigidBody)
            m_rigidBody->getWorldTransform().setRotation(rotation);
        break;
    case OBJECT_STATIC:
        if (m_staticObject)
            m_staticObject->getWorldTransform().setRotation(rotation);
        break;
    case OBJECT_GHOST:
        if (m_ghostObject)
            m_ghostObject->getWorldTransform().setRotation(rotation);
        break;
    default:
        break;
    }
}

// ---- velocities and forces ----

void BulletBody::wake()
{
    // Bullet does not move a sleeping body, so a new velocity or force would show no effect until
    // something else woke it. Resetting the time starts the countdown to sleep afresh.
    if (m_enabled && m_rigidBody && !m_rigidBody->isStaticOrKinematicObject()) {
        m_rigidBody->activate();
        m_rigidBody->setDeactivationTime(0.0f);
    }
}

Vector BulletBody::linearVelocity() const
{
    return m_rigidBody ? withW1(m_rigidBody->getLinearVelocity()) : Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

void BulletBody::setLinearVelocity(const Vector& velocity)
{
    if (!m_rigidBody)
        return;
    m_rigidBody->setLinearVelocity(toBullet(velocity));
    wake();
}

Vector BulletBody::angularVelocity() const
{
    return m_rigidBody ? withW1(m_rigidBody->getAngularVelocity()) : Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

void BulletBody::setAngularVelocity(const Vector& velocity)
{
    if (m_rigidBody)
        m_rigidBody->setAngularVelocity(toBullet(velocity));
}

void BulletBody::addForce(const Vector& force)
{
    if (!m_rigidBody)
        return;
    m_rigidBody->applyCentralForce(toBullet(force));
    wake();
}

void BulletBody::setForce(const Vector& force)
{
    if (!m_rigidBody)
        return;
    // clearForces() wipes force and torque together, so the torque is saved first and applied
    // again.
    const btVector3 torque = m_rigidBody->getTotalTorque();
    m_rigidBody->clearForces();
    m_rigidBody->applyCentralForce(toBullet(force));
    m_rigidBody->applyTorque(torque);
}

Vector BulletBody::force() const
{
    return m_rigidBody ? withW1(m_rigidBody->getTotalForce()) : Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

void BulletBody::clearForces()
{
    if (m_rigidBody)
        m_rigidBody->clearForces();
}

void BulletBody::addTorque(const Vector& torque)
{
    if (m_rigidBody)
        m_rigidBody->applyTorque(toBullet(torque));
}

void BulletBody::setTorque(const Vector& torque)
{
    if (!m_rigidBody)
        return;
    // The mirror of setForce(): here the accumulated force has to survive the clearing.
    const btVector3 force = m_rigidBody->getTotalForce();
    m_rigidBody->clearForces();
    m_rigidBody->applyCentralForce(force);
    m_rigidBody->applyTorque(toBullet(torque));
}

Vector BulletBody::torque() const
{
    return m_rigidBody ? withW1(m_rigidBody->getTotalTorque()) : Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

// ---- building ----

void BulletBody::build()
{
    if (!m_shape)
        createShapeFromVisual();
    // The old object leaves the world before it is deleted; a body that
    // belonged in the world takes the new one in.
    deleteObjects();
    // These values hold for a body without a surface: full friction and no bounce.
    float friction = 1.0f;
    float restitution = 0.0f;
    quarn::physics::PhysicsSurface* surface = getSurface();
    if (surface) {
        friction = surface->getFriction();
        restitution = surface->getBounciness();
    }
    if (isDynamic()) {
        m_objectKind = OBJECT_RIGID;
        // Made once and kept over rebuilds and destroyImpl(), so a dynamic body that is built
        // again resumes the pose held here.
        if (!m_motionState)
            m_motionState = new btDefaultMotionState(btTransform::getIdentity(), btTransform::getIdentity());
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        // Bullet does not derive the inertia from the shape by itself; with the zero vector left
        // in place, torques would not turn the body.
        m_shape->calculateLocalInertia(getMass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(getMass(), m_motionState, m_shape, inertia);
        info.m_friction = friction;
        info.m_restitution = restitution;
        if (surface) {
            info.m_linearDamping = surface->getLinearDamping();
            info.m_angularDamping = surface->getAngularDamping();
        }
        m_rigidBody = new btRigidBody(info);
        // collectContacts() finds its way from a Bullet object back to the body through this
        // pointer.
        m_rigidBody->setUserPointer(this);
    } else {
        m_objectKind = OBJECT_STATIC;
        // A new collision object starts at the identity pose, and the motion state is not
        // consulted for it, so position and orientation are to be set after the build.
        m_staticObject = new btCollisionObject;
        m_staticObject->setFriction(friction);
        m_staticObject->setRestitution(restitution);
        m_staticObject->setUserPointer(this);
        m_staticObject->setCollisionShape(m_shape);
        m_staticObject->forceActivationState(DISABLE_SIMULATION);
    }
    // Comes last because the space needs the finished object, with its kind, shape and user
    // pointer set.
    rejoinWorld();
}

void BulletBody::buildGhost()
{
    if (!m_shape)
        createShapeFromVisual();
    // Read before deleteObjects(), since the pose is held by the object about to go. With no
    // object yet, the ghost starts at the origin.
    const btTransform pose(toBullet(orientation()), toBullet(position()));
    deleteObjects();
    m_ghostObject = new btGhostObject;
    m_ghostObject->setUserPointer(this);
    m_ghostObject->setCollisionShape(m_shape);
    m_ghostObject->setWorldTransform(pose);
    // Set before rejoining, so that collisionObject() already answers the ghost when the space
    // takes the body in.
    m_objectKind = OBJECT_GHOST;
    rejoinWorld();
}

void BulletBody::destroyImpl()
{
    clearShape();
    deleteObjects();
    m_objectKind = OBJECT_NONE;
}

void BulletBody::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Only a body of the space's list enters its world: the space takes
    // every listed body out again before its world goes.
    if (BulletSpace* space = bulletSpace(); space && space->containsBody(this)) {
        if (enabled)
            space->addToWorld(this);
        else
            space->removeFromWorld(this);
    }
    // For a body outside the space's list this flag is all that changes; rejoinWorld() checks it
    // on a later build.
    m_enabled = enabled;
}

void BulletBody::getTriangle(int index, Vector& a, Vector& b, Vector& c) const
{
    // Corners lie three to a triangle: with nine of them, index 2 reads corners 6, 7 and 8, and
    // index 3 is refused. A refused index leaves a, b and c untouched.
    if (index < 0 || std::size_t(index) * 3 >= m_triangleCorners.size())
        return;
    a = m_triangleCorners[std::size_t(index) * 3];
    b = m_triangleCorners[std::size_t(index) * 3 + 1];
    c = m_triangleCorners[std::size_t(index) * 3 + 2];
}

quarn::physics::Body* BulletBody::clone() const
{
    return new BulletBody(*this);
}

void BulletBody::dump(std::ostream& out) const
{
    Body::dump(out);
    if (m_rigidBody)
        out << "mass: " << 1.0f / m_rigidBody->getInvMass() << '\n';
    if (m_shape) {
        btVector3 center;
        btScalar radius = 0.0f;
        m_shape->getBoundingSphere(center, radius);
        out << m_shape->getName() << '\n';
        out << "concave: " << (m_shape->isConcave() ? "yes" : "no") << '\n';
        out << "bounding sphere: " << withW1(center) << " / " << radius << '\n';
    }
}

quarn::physics::Body::ActivationState BulletBody::activationState() const
{
    // Static, ghost and unbuilt bodies are never simulated, so they all report this state.
    if (m_objectKind != OBJECT_RIGID || !m_rigidBody)
        return AS_DISABLE_SIMULATION;
    switch (m_rigidBody->getActivationState()) {
    case ISLAND_SLEEPING:
        return AS_SLEEPING;
    case WANTS_DEACTIVATION:
        return AS_WANTS_DEACTIVATION;
    case DISABLE_DEACTIVATION:
        return AS_DISABLE_DEACTIVATION;
    case DISABLE_SIMULATION:
        return AS_DISABLE_SIMULATION;
    default:
        return AS_ACTIVE;
    }
}

void BulletBody::setActivationState(ActivationState state)
{
    if (m_objectKind != OBJECT_RIGID || !m_rigidBody)
        return;
    // Bullet ignores setActivationState() on an object that is in DISABLE_DEACTIVATION or
    // DISABLE_SIMULATION, so either of these two, once set, outlasts later calls made here.
    switch (state) {
    case AS_ACTIVE:
        m_rigidBody->setActivationState(ACTIVE_TAG);
        break;
    case AS_SLEEPING:
        m_rigidBody->setActivationState(ISLAND_SLEEPING);
        break;
    case AS_WANTS_DEACTIVATION:
        m_rigidBody->setActivationState(WANTS_DEACTIVATION);
        break;
    case AS_DISABLE_DEACTIVATION:
        m_rigidBody->setActivationState(DISABLE_DEACTIVATION);
        break;
    case AS_DISABLE_SIMULATION:
        m_rigidBody->setActivationState(DISABLE_SIMULATION);
        break;
    default:
        break;
    }
}

void BulletBody::collectContacts(quarn::physics::Space::CollisionResultList& contacts)
{
    contacts.clear();
    BulletSpace* space = bulletSpace();
    if (!space)
        return;
    const BulletSpace::ContactIndex& index = space->contactIndex();
    // The index must be sorted by body pointer: the search finds this body's first entry, and the
    // loop ends at the first entry of another body.
    auto entry = std::lower_bound(index.begin(), index.end(), this,
                                  [](const BulletSpace::ContactEntry& e, const BulletBody* b) { return e.body < b; });
    for (; entry != index.end() && entry->body == this; ++entry) {
        const btPersistentManifold* manifold = entry->manifold;
        // Bullet names the two sides of a manifold A and B, for body 0 and body 1. Knowing which
        // side this body is on lets each result give the point on its own surface and name the
        // opposite body.
        const bool second = manifold->getBody1()->getUserPointer() == this;
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            quarn::physics::Space::CollisionResult result;
            copyTo(second ? point.getPositionWorldOnB() : point.getPositionWorldOnA(), result.point);
            copyTo(second ? point.m_localPointB : point.m_localPointA, result.localPoint);
            // Not turned with the side: the normal points from body 1 towards body 0 in either
            // case.
            copyTo(point.m_normalWorldOnB, result.normal);
            // Negative when the two shapes overlap.
            result.distance = point.getDistance();
            const btCollisionObject* other = second ? manifold->getBody0() : manifold->getBody1();
            // The user pointer was stored from a BulletBody pointer, so the cast back from void
            // has to name that same type.
            result.body = static_cast<BulletBody*>(other->getUserPointer());
            // partIndex belongs to result.body, the opposite side, and otherPartIndex to this
            // body.
            result.partIndex = second ? point.m_index0 : point.m_index1;
            result.otherPartIndex = second ? point.m_index1 : point.m_index0;
            contacts.push_back(result);
        }
    }
}

} // namespace quarn::bullet
