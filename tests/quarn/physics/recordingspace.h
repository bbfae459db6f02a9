#pragma once

#include <deque>
#include <string>
#include <vector>

#include "quarn/physics/balljoint.h"
#include "quarn/physics/body.h"
#include "quarn/physics/fixedjoint.h"
#include "quarn/physics/hingejoint.h"
#include "quarn/physics/rayintersector.h"
#include "quarn/physics/ropejoint.h"
#include "quarn/physics/space.h"

// A back end for tests: it writes every back-end call into one shared log,
// keeps the pose it is given, and answers queries from a script the test
// fills beforehand.
namespace quarn::physics::test {

using CallLog = std::vector<std::string>;

class RecordingBody : public Body
{
public:
    explicit RecordingBody(CallLog* log) : m_log(log) {}
    RecordingBody(const RecordingBody& other) = default;

    void shapeChanged() override { record("shapeChanged"); }
    bool isContactResponseDisabled() const override { return m_noResponse; }
    bool setContactResponseDisabled(bool disabled) override
    {
        const bool previous = m_noResponse;
        m_noResponse = disabled;
        return previous;
    }
    quarn::math::Vector position() const override { return m_position; }
    void setPosition(const quarn::math::Vector& position) override { m_position = position; }
    quarn::math::Quaternion orientation() const override { return m_orientation; }
    void setOrientation(const quarn::math::Quaternion& orientation) override { m_orientation = orientation; }
    quarn::math::Vector linearVelocity() const override { return m_linear; }
    void setLinearVelocity(const quarn::math::Vector& velocity) override { m_linear = velocity; }
    quarn::math::Vector angularVelocity() const override { return m_angular; }
    void setAngularVelocity(const quarn::math::Vector& velocity) override { m_angular = velocity; }
    void addForce(const quarn::math::Vector& force) override { m_force = m_force + force; }
    void setForce(const quarn::math::Vector& force) override { m_force = force; }
    quarn::math::Vector force() const override { return m_force; }
    void clearForces() override { m_force = m_torque = quarn::math::Vector(); }
    void addTorque(const quarn::math::Vector& torque) override { m_torque = m_torque + torque; }
    void setTorque(const quarn::math::Vector& torque) override { m_torque = torque; }
    quarn::math::Vector torque() const override { return m_torque; }
    void createMeshShape(quarn::objects::Visual*) override { shape(SHAPE_MESH, "createMeshShape"); }
    void createConvexHullShape(quarn::objects::Visual*) override { shape(SHAPE_CONVEX_HULL, "createConvexHullShape"); }
    void createBoxShape(const quarn::math::Vector&) override { shape(SHAPE_BOX, "createBoxShape"); }
    void createCapsuleShape(float, float) override { shape(SHAPE_CAPSULE, "createCapsuleShape"); }
    void createCylinderShape(float, float) override { shape(SHAPE_CYLINDER, "createCylinderShape"); }
    void createSphereShape(float) override { shape(SHAPE_SPHERE, "createSphereShape"); }
    void createShapeFromVisual() override
    {
        shapeVisual();
        shape(isDynamic() ? SHAPE_CONVEX_HULL : SHAPE_MESH, "createShapeFromVisual");
    }
    void build() override
    {
        m_objectKind = isDynamic() ? OBJECT_RIGID : OBJECT_STATIC;
        record("build");
    }
    void destroyImpl() override
    {
        m_objectKind = OBJECT_NONE;
        record("destroyImpl");
    }
    void buildGhost() override { m_objectKind = OBJECT_GHOST; }
    void destroyGhost() override { m_objectKind = OBJECT_NONE; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }
    void getTriangle(int, quarn::math::Vector&, quarn::math::Vector&, quarn::math::Vector&) const override {}
    Body* clone() const override { return new RecordingBody(*this); }
    ActivationState activationState() const override
    {
        return m_objectKind == OBJECT_RIGID ? AS_ACTIVE : AS_DISABLE_SIMULATION;
    }
    void setActivationState(ActivationState) override {}
    void collectContacts(Space::CollisionResultList& contacts) override { contacts.clear(); }

private:
    void record(const std::string& call) const
    {
        if (m_log)
            m_log->push_back("body " + std::to_string(getId()) + " " + call);
    }
    void shape(ShapeType type, const char* call)
    {
        m_shapeType = type;
        record(call);
    }

    CallLog* m_log;
    bool m_noResponse = false;
    quarn::math::Vector m_position{0.0f, 0.0f, 0.0f};
    quarn::math::Quaternion m_orientation;
    quarn::math::Vector m_linear{0.0f, 0.0f, 0.0f};
    quarn::math::Vector m_angular{0.0f, 0.0f, 0.0f};
    quarn::math::Vector m_force{0.0f, 0.0f, 0.0f};
    quarn::math::Vector m_torque{0.0f, 0.0f, 0.0f};
};

// Counts its builds and tear-downs, per joint.
template <class Kind> class CountingJoint : public Kind
{
public:
    explicit CountingJoint(Space* space) : Kind(space) {}
    void destroyImpl() override { ++destroys; }
    void buildImpl() override { ++builds; }

    int builds = 0;
    int destroys = 0;
};

template <class Kind> class RecordingJoint : public CountingJoint<Kind>
{
public:
    using CountingJoint<Kind>::CountingJoint;
    Joint* clone() const override { return new RecordingJoint(*this); }
};

class RecordingRopeJoint : public CountingJoint<RopeJoint>
{
public:
    using CountingJoint<RopeJoint>::CountingJoint;
    Joint* clone() const override { return new RecordingRopeJoint(*this); }
    quarn::math::Vector nodePosition(int) const override { return {}; }
};

class RecordingSpace : public Space
{
public:
    ~RecordingSpace() override { removeAllBodies(); }

    void step(double time, double deltaTime) override
    {
        log.push_back("step " + std::to_string(time) + " " + std::to_string(deltaTime));
    }
    // Answers the next scripted hits, as a back end would: the nearest of
    // all in mode 0, those the intersector accepts in mode 1.
    void rayTest(RayIntersector& intersector, float length) override
    {
        log.push_back("rayTest " + std::to_string(length));
        std::vector<RayIntersector::Intersection> hits;
        if (!rayScript.empty()) {
            hits = rayScript.front();
            rayScript.pop_front();
        }
        intersector.intersections().clear();
        if (intersector.mode() == RayIntersector::MODE_NEAREST) {
            const RayIntersector::Intersection* nearest = nullptr;
            for (const auto& hit : hits)
                if (!nearest || hit.distance < nearest->distance)
                    nearest = &hit;
            if (nearest)
                intersector.intersections().push_back(*nearest);
        } else if (intersector.mode() == RayIntersector::MODE_ALL) {
            for (const auto& hit : hits)
                if (intersector.accept(hit.body))
                    intersector.intersections().push_back(hit);
        }
    }
    void boxTest(CollisionCallback& callback, const quarn::math::AxisAlignedBox&) override { answer(callback); }
    void orientedBoxTest(CollisionCallback& callback, const quarn::math::OrientedBox&) override { answer(callback); }
    void coneTest(CollisionCallback& callback, const ConeVolume&) override { answer(callback); }
    void sphereTest(CollisionCallback& callback, const quarn::math::Vector&, float) override { answer(callback); }
    void capsuleTest(CollisionCallback& callback, const quarn::math::Vector&, const quarn::math::Quaternion&, float,
                     float) override
    {
        answer(callback);
    }
    void cylinderTest(CollisionCallback& callback, const quarn::math::Vector&, const quarn::math::Quaternion&, float,
                      float) override
    {
        answer(callback);
    }
    void capsuleSweepTest(CollisionCallback&, const quarn::math::Vector&, const quarn::math::Quaternion&,
                          const quarn::math::Vector&, const quarn::math::Quaternion&, float, float) override
    {
    }
    void sphereSweepTest(CollisionCallback&, const quarn::math::Vector&, const quarn::math::Quaternion&,
                         const quarn::math::Vector&, const quarn::math::Quaternion&, float) override
    {
    }

    CallLog log;
    std::deque<std::vector<RayIntersector::Intersection>> rayScript;
    std::deque<CollisionResultList> contactScript;

protected:
    Body* createBodyImpl() override { return new RecordingBody(&log); }
    BallJoint* createBallJointImpl() override { return new RecordingJoint<BallJoint>(this); }
    HingeJoint* createHingeJointImpl() override { return new RecordingJoint<HingeJoint>(this); }
    RopeJoint* createRopeJointImpl() override { return new RecordingRopeJoint(this); }
    FixedJoint* createFixedJointImpl() override { return new RecordingJoint<FixedJoint>(this); }

private:
    void answer(CollisionCallback& callback)
    {
        callback.clear();
        if (contactScript.empty())
            return;
        for (const CollisionResult& result : contactScript.front())
            if (callback.accept(result.body))
                callback.results().push_back(result);
        contactScript.pop_front();
    }
};

} // namespace quarn::physics::test
