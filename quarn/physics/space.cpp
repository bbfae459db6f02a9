/*
 * Keeps a space's bodies, joints and listeners and drives an update: dirty joints are rebuilt, the
 * listed bodies are flagged, then the back end's step runs. Bodies stand twice, in the ordered
 * m_bodies, which holds the references, and in the m_listedBodies set for quick lookup, so addBody
 * and removeBody change both together. Removing a body also takes out the joints tied to it. The
 * node helpers build bodies from a node's visual and place them at its world pose.
 */
#include "quarn/physics/space.h"

#include <algorithm>
#include <cmath>

#include "quarn/core/logger.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/balljoint.h"
#include "quarn/physics/body.h"
#include "quarn/physics/fixedjoint.h"
#include "quarn/physics/hingejoint.h"
#include "quarn/physics/joint.h"
#include "quarn/physics/rigidbodycontroller.h"
#include "quarn/physics/ropejoint.h"

namespace quarn::physics {

namespace {

// Reads the absolute matrix, because a body's position is in world space whatever parents the node
// has.
quarn::math::Vector worldPosition(quarn::objects::Node& node)
{
    const float* t = node.matrixAbsolute().translation();
    return quarn::math::Vector(t[0], t[1], t[2]);
}

} // namespace

Space::Space() = default;

Space::~Space()
{
    // Inside this destructor the virtual removeBody and removeJoint resolve to the versions of
    // Space; overrides in a back end no longer run.
    removeAllBodies();
}

bool Space::containsBody(const Body* body) const
{
    return m_listedBodies.count(body) != 0;
}

void Space::addBody(Body* body)
{
    if (!body || containsBody(body))
        return;
    body->setSpace(this);
    m_bodies.emplace_back(body);
    m_listedBodies.insert(body);
}

void Space::removeBody(Body* body)
{
    // Null ends here too, as addBody never lists it.
    if (!containsBody(body))
        return;
    body->setSpace(nullptr);
    // Copied because the loop takes joints off this very body and would otherwise change the list
    // it walks.
    const Body::JointList joints = body->getJoints();
    for (const JointRefPtr& joint : joints) {
        // Both bodies must forget the joint before removeJoint clears its ends, after which they
        // could no longer be asked for.
        if (Body* first = joint->getBody1())
            first->removeJoint(joint.get());
        if (Body* second = joint->getBody2())
            second->removeJoint(joint.get());
        removeJoint(joint.get());
    }
    // The joints' removal may have reordered nothing, but look again rather
    // than trust an iterator across calls into the back end. A body stands
    // once in the list; it is looked for from the end, where clearing puts
    // the next one (removeBodiesInOrder).
    m_listedBodies.erase(body);
    // The step from reverse to forward iterator is off by one: for index 1 of 3, base() of the
    // found position points at index 2, so next() moves on once more and base() then gives index
    // 1. The set and the list must agree, as a body missing from the list has no valid position
    // here.
    m_bodies.erase(std::next(std::find(m_bodies.rbegin(), m_bodies.rend(), body)).base());
}

void Space::removeAllBodies()
{
    // Bodies added while others leave go after them, as the first body of
    // the list is always the next to go.
    while (!m_bodies.empty())
        removeBodiesInOrder(BodyList(m_bodies));
}

void Space::removeBodiesInOrder(const BodyList& bodies)
{
    // Taken from the front, each body would move all the others down. The
    // list is turned round while they go, so that each leaves from its end;
    // bodies added meanwhile are appended after them and keep their order.
    std::reverse(m_bodies.begin(), m_bodies.end());
    // With A, B, C the list is now C, B, A, and A leaves from the end. If D is added then, the
    // list is C, B, D and B is found at the second look. The loop needs its own copy, since
    // removeBody changes m_bodies.
    for (const BodyRefPtr& body : bodies)
        removeBody(body.get());
}

void Space::removeJoint(Joint* joint)
{
    auto found = std::find(m_joints.begin(), m_joints.end(), joint);
    if (found == m_joints.end())
        return;
    joint->setBody1(nullptr);
    joint->setBody2(nullptr);
    joint->destroyImpl();
    // Searched again because the calls above may have changed m_joints and made the first iterator
    // stale. The erase comes last, as it drops the list's reference to the joint.
    m_joints.erase(std::find(m_joints.begin(), m_joints.end(), joint));
}

bool Space::contactTest(CollisionCallback&, Body*, Body*)
{
    return false;
}

void Space::setGravity(const quarn::math::Vector& gravity)
{
    m_gravity = gravity;
}

void Space::simulate(double time, double deltaTime)
{
    // Flags and time are set before the step, so code running inside it already sees the new
    // values.
    for (const BodyRefPtr& body : m_bodies)
        body->setChangedFlags(Body::CHANGED_CONTACTS);
    m_simulationTime = time;
    step(time, deltaTime);
}

void Space::update(double time, double deltaTime)
{
    updateJoints();
    simulate(time, deltaTime);
}

void Space::updateJoints()
{
    for (const JointRefPtr& joint : m_joints) {
        if (joint->isDirty()) {
            joint->buildImpl();
            // Cleared only after the build, so a joint whose build throws stays dirty and is tried
            // again at the next update.
            joint->setDirty(false);
        }
    }
}

Body* Space::addNode(quarn::objects::Node* node)
{
    if (!node || !node->getVisual())
        return nullptr;
    // A node that already has a body here gets that one back instead of a second.
    for (const BodyRefPtr& body : m_bodies)
        if (body->getNode() == node)
            return body.get();
    BodyRefPtr body = createBody();
    body->createMeshShape(node->getVisual());
    body->build();
    body->setPosition(worldPosition(*node));
    body->setOrientation(node->rotationAbsolute());
    body->setNode(node);
    addBody(body.get());
    // The list's reference keeps the body alive once the local one ends; the caller gets a plain
    // pointer.
    return body.get();
}

void Space::removeNode(quarn::objects::Node* node)
{
    if (!node)
        return;
    for (const BodyRefPtr& body : m_bodies) {
        if (body->getNode() == node) {
            removeBody(body.get());
            // The walk must stop here, because the removal erased an element of the list being
            // iterated.
            return;
        }
    }
}

void Space::addScene(quarn::objects::Node* node)
{
    if (!node)
        return;
    if (node->getVisual())
        addNode(node);
    // Children are visited even when the node itself has no visual.
    for (const quarn::core::RefPtr<quarn::objects::Node>& child : node->getChildren())
        addScene(child.get());
}

void Space::removeScene(quarn::objects::Node* node)
{
    if (!node)
        return;
    removeNode(node);
    for (const quarn::core::RefPtr<quarn::objects::Node>& child : node->getChildren())
        removeNode(child.get());
}

// Neither update nor simulate calls this directly.
void Space::notifyListeners(double time, double deltaTime)
{
    for (const SpaceEventListenerRefPtr& listener : m_listeners)
        listener->stepped(time, deltaTime);
}

void Space::addSpaceEventListener(SpaceEventListener* listener)
{
    // Duplicates are kept: a listener added twice is called twice, and each removal takes out one
    // entry.
    if (listener)
        m_listeners.emplace_back(listener);
}

bool Space::removeSpaceEventListener(SpaceEventListener* listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found == m_listeners.end())
        return false;
    m_listeners.erase(found);
    return true;
}

void Space::dump(std::ostream& out) const
{
    out << "Bodies: " << m_bodies.size() << '\n';
    for (const BodyRefPtr& body : m_bodies) {
        out << "------------------------------\n";
        body->dump(out);
    }
}

RigidBodyController* Space::createControllerImpl()
{
    return new RigidBodyController;
}

Body* Space::createBody()
{
    Body* body = createBodyImpl();
    // The other space's removeBody clears the body's space link, so the new link has to be set
    // after it.
    if (Space* other = body->getSpace(); other && other != this)
        other->removeBody(body);
    body->setSpace(this);
    return body;
}

RigidBodyController* Space::createController()
{
    RigidBodyController* controller = createControllerImpl();
    controller->setSpace(this);
    return controller;
}

// Unlike addNode, this does not look for an existing body: each successful call adds another body
// and controller.
RigidBodyController* Space::createControllerForNode(quarn::objects::Node* node)
{
    if (!node || !node->getVisual())
        return nullptr;
    quarn::core::RefPtr<RigidBodyController> controller = createController();
    BodyRefPtr body = createBody();
    quarn::objects::Visual* visual = node->getVisual();
    // The hull is made from the visual, so its mesh is brought up to date first.
    visual->updateMeshIfDirty();
    body->createConvexHullShape(visual);
    body->setDynamic(true);
    body->build();
    addBody(body.get());
    body->setNode(node);
    body->setPosition(worldPosition(*node));
    body->setOrientation(node->rotationAbsolute());
    controller->setBody(body.get());
    node->addController(controller.get());
    return controller.get();
}

// Lists the joint under its base type but returns it as the kind that was asked for. A null from
// the back end is passed on and not listed.
template <class J> J* Space::keepJoint(J* joint)
{
    if (joint)
        m_joints.emplace_back(joint);
    return joint;
}

BallJoint* Space::createBallJoint()
{
    return keepJoint(createBallJointImpl());
}

HingeJoint* Space::createHingeJoint()
{
    return keepJoint(createHingeJointImpl());
}

RopeJoint* Space::createRopeJoint()
{
    return keepJoint(createRopeJointImpl());
}

FixedJoint* Space::createFixedJoint()
{
    return keepJoint(createFixedJointImpl());
}

void Space::setStepInterval(double interval)
{
    // The negated comparison also catches NaN, for which every ordering test is false; infinity
    // passes it and is stopped by isfinite.
    if (!(interval > 0.0) || !std::isfinite(interval)) {
        QUARN_LOG(LOG_WARNING) << "Refused physics step interval " << interval << ", keeping " << m_stepInterval
                               << std::endl;
        return;
    }
    m_stepInterval = interval;
}

} // namespace quarn::physics
