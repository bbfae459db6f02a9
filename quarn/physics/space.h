#pragma once

#include <cstdint>
#include <ostream>
#include <unordered_set>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/core/weakrefcounted.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/math/orientedbox.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/physics/spaceeventlistener.h"

namespace quarn::objects {
class Node;
}

namespace quarn::physics {

class Body;
class Joint;
class BallJoint;
class HingeJoint;
class RopeJoint;
class FixedJoint;
class RigidBodyController;
class RayIntersector;

// The physics world of one simulation: its bodies, joints, gravity, step
// interval and step listeners. Everything independent of the physics
// library lives here; a back end supplies stepping, queries and factories.
// Not safe for concurrent use: a level that steps the space on a worker
// thread keeps every other use of it away from a running step.
class Space : public quarn::core::WeakRefCounted, public quarn::core::Updateable
{
public:
    struct CollisionResult
    {
        float point[3] = {0.0f, 0.0f, 0.0f};
        float localPoint[3] = {0.0f, 0.0f, 0.0f};
        float normal[3] = {0.0f, 0.0f, 0.0f};
        float distance = 0.0f; // separation (negative: penetration), or the sweep's hit fraction
        Body* body = nullptr; // the other body, not owned
        std::int32_t partIndex = -1;
        std::int32_t otherPartIndex = -1;
    };
    using CollisionResultList = std::vector<CollisionResult>;

    // The query object of contact, overlap and sweep tests; subclasses skip
    // bodies through accept.
    class CollisionCallback
    {
    public:
        virtual void clear() { m_results.clear(); }
        virtual bool accept(Body*) { return true; }
        virtual ~CollisionCallback() = default;

        CollisionResultList& results() { return m_results; }
        const CollisionResultList& results() const { return m_results; }

    private:
        CollisionResultList m_results;
    };

    struct ConeVolume
    {
        float radius = 0.0f;
        float height = 0.0f;
        quarn::math::Vector axes[3];
        quarn::math::Vector position;
    };

    using BodyList = std::vector<quarn::core::RefPtr<Body>>;
    using JointList = std::vector<quarn::core::RefPtr<Joint>>;
    using ListenerList = std::vector<SpaceEventListenerRefPtr>;

    static constexpr double DEFAULT_STEP_INTERVAL = double(0.01f);

    Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;
    ~Space() override;

    // ---- virtual operations, in slot order ----
    virtual void addBody(Body* body);
    virtual void removeBody(Body* body);
    virtual void removeJoint(Joint* joint);
    // Appends the contacts between a and b without clearing first; answers
    // whether the callback holds any result afterwards.
    virtual bool contactTest(CollisionCallback& callback, Body* a, Body* b);
    virtual void setGravity(const quarn::math::Vector& gravity);
    virtual void simulate(double time, double deltaTime);
    virtual void step(double time, double deltaTime) = 0;
    virtual void rayTest(RayIntersector& intersector, float length) = 0;
    virtual void boxTest(CollisionCallback& callback, const quarn::math::AxisAlignedBox& box) = 0;
    virtual void orientedBoxTest(CollisionCallback& callback, const quarn::math::OrientedBox& box) = 0;
    virtual void coneTest(CollisionCallback& callback, const ConeVolume& cone) = 0;
    virtual void sphereTest(CollisionCallback& callback, const quarn::math::Vector& center, float radius) = 0;
    virtual void capsuleTest(CollisionCallback& callback, const quarn::math::Vector& center,
                             const quarn::math::Quaternion& orientation, float radius, float height) = 0;
    virtual void cylinderTest(CollisionCallback& callback, const quarn::math::Vector& center,
                              const quarn::math::Quaternion& orientation, float radius, float height) = 0;
    virtual void capsuleSweepTest(CollisionCallback& callback, const quarn::math::Vector& from,
                                  const quarn::math::Quaternion& fromOrientation, const quarn::math::Vector& to,
                                  const quarn::math::Quaternion& toOrientation, float radius, float height) = 0;
    virtual void sphereSweepTest(CollisionCallback& callback, const quarn::math::Vector& from,
                                 const quarn::math::Quaternion& fromOrientation, const quarn::math::Vector& to,
                                 const quarn::math::Quaternion& toOrientation, float radius) = 0;
    virtual Body* addNode(quarn::objects::Node* node);
    virtual void removeNode(quarn::objects::Node* node);
    virtual void notifyListeners(double time, double deltaTime);
    virtual void setUserTag(std::int32_t tag) { m_userTag = tag; }
    virtual void dump(std::ostream& out) const;

protected:
    virtual Body* createBodyImpl() = 0;
    virtual BallJoint* createBallJointImpl() = 0;
    virtual HingeJoint* createHingeJointImpl() = 0;
    // No joint kind stands behind these two; every back end answers null.
    virtual Joint* createSpareJointImpl1() { return nullptr; }
    virtual Joint* createSpareJointImpl2() { return nullptr; }
    virtual RopeJoint* createRopeJointImpl() = 0;
    virtual FixedJoint* createFixedJointImpl() = 0;
    virtual RigidBodyController* createControllerImpl();

public:
    virtual void updateJoints();

    // Rebuilds the dirty joints, then simulates.
    void update(double time, double deltaTime) override;

    // ---- factories and scene helpers ----
    // A body of the back end, bound to this space but not yet in its list.
    Body* createBody();
    RigidBodyController* createController();
    // A convex-hull body for the node's visual and a controller attached to
    // the node that makes the node follow it.
    RigidBodyController* createControllerForNode(quarn::objects::Node* node);
    BallJoint* createBallJoint();
    HingeJoint* createHingeJoint();
    RopeJoint* createRopeJoint();
    FixedJoint* createFixedJoint();
    void addScene(quarn::objects::Node* node);
    // Removes the node's body and those of its direct children only.
    void removeScene(quarn::objects::Node* node);
    void removeAllBodies();
    void addSpaceEventListener(SpaceEventListener* listener);
    // Answers whether the listener was in the list.
    bool removeSpaceEventListener(SpaceEventListener* listener);

    // ---- accessors ----
    const quarn::math::Vector& getGravity() const { return m_gravity; }
    double getStepInterval() const { return m_stepInterval; }
    // A step that is not positive and finite would make the back end
    // divide by zero or step for ever; it is logged and refused.
    void setStepInterval(double interval);
    double getSimulationTime() const { return m_simulationTime; }
    std::int32_t getUserTag() const { return m_userTag; }
    const BodyList& getBodies() const { return m_bodies; }
    BodyList& getBodies() { return m_bodies; }
    const JointList& getJoints() const { return m_joints; }
    const ListenerList& getListeners() const { return m_listeners; }
    bool containsBody(const Body* body) const;

protected:
    // Removes the bodies, a copy of the whole body list, in their order.
    void removeBodiesInOrder(const BodyList& bodies);

private:
    template <class J> J* keepJoint(J* joint);

    BodyList m_bodies;
    // The listed bodies again, so that adding one need not search the list.
    std::unordered_set<const Body*> m_listedBodies;
    JointList m_joints;
    ListenerList m_listeners;
    std::int32_t m_userTag = 0;
    quarn::math::Vector m_gravity{0.0f, -9.81f, 0.0f};
    double m_simulationTime = 0.0;
    double m_stepInterval = DEFAULT_STEP_INTERVAL;
};

using SpaceRefPtr = quarn::core::RefPtr<Space>;

} // namespace quarn::physics
