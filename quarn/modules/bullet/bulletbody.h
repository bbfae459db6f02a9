#pragma once

#include <vector>

#include "quarn/math/plane.h"
#include "quarn/math/vector.h"
#include "quarn/physics/body.h"

class btCollisionObject;
class btCollisionShape;
class btDefaultMotionState;
class btGhostObject;
class btRigidBody;
class btTriangleMesh;

namespace quarn::bullet {

class BulletSpace;

// A body on Bullet: one collision shape and at most one Bullet object built
// on it (a rigid body for a dynamic body, a plain collision object for a
// static one, a ghost object for an overlap-only one). Every Bullet object
// carries the body as its user pointer.
class BulletBody : public quarn::physics::Body
{
public:
    // The convex parts of a tree of planes, each part a list of planes
    // whose enclosed region is one convex piece.
    using ConvexParts = std::vector<std::vector<quarn::math::Plane>>;

    // The most a hull is shrunk by, and so the largest collision margin.
    static constexpr float HULL_MARGIN = 0.04f;
    // Relative to the distance from the hull's centre to its nearest face.
    static constexpr float HULL_SHRINK_CLAMP = 0.1f;
    static constexpr int LARGE_MESH_TRIANGLES = 10000;

    BulletBody();
    // Copies the engine part only; the copy has no Bullet part.
    BulletBody(const BulletBody& other);
    ~BulletBody() override;

    void shapeChanged() override {}
    bool isContactResponseDisabled() const override;
    bool setContactResponseDisabled(bool disabled) override;
    quarn::math::Vector position() const override;
    void setPosition(const quarn::math::Vector& position) override;
    quarn::math::Quaternion orientation() const override;
    void setOrientation(const quarn::math::Quaternion& orientation) override;
    quarn::math::Vector linearVelocity() const override;
    void setLinearVelocity(const quarn::math::Vector& velocity) override;
    quarn::math::Vector angularVelocity() const override;
    void setAngularVelocity(const quarn::math::Vector& velocity) override;
    void addForce(const quarn::math::Vector& force) override;
    void setForce(const quarn::math::Vector& force) override;
    quarn::math::Vector force() const override;
    void clearForces() override;
    void addTorque(const quarn::math::Vector& torque) override;
    void setTorque(const quarn::math::Vector& torque) override;
    quarn::math::Vector torque() const override;
    void createMeshShape(quarn::objects::Visual* visual) override;
    void createConvexHullShape(quarn::objects::Visual* visual) override;
    void createBoxShape(const quarn::math::Vector& halfExtents) override;
    void createCapsuleShape(float radius, float height) override;
    void createCylinderShape(float radius, float height) override;
    void createSphereShape(float radius) override;
    void createShapeFromVisual() override;
    void build() override;
    void destroyImpl() override;
    void buildGhost() override;
    void destroyGhost() override { destroyImpl(); }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return m_enabled; }
    void getTriangle(int index, quarn::math::Vector& a, quarn::math::Vector& b,
                     quarn::math::Vector& c) const override;
    quarn::physics::Body* clone() const override;
    void dump(std::ostream& out) const override;
    ActivationState activationState() const override;
    void setActivationState(ActivationState state) override;
    void collectContacts(quarn::physics::Space::CollisionResultList& contacts) override;

    // The object of the current object kind, or null; game code reads its
    // island and wakes it.
    btCollisionObject* collisionObject() const;

    // Replaces the hull by the hull with every face moved in by the margin,
    // at most HULL_SHRINK_CLAMP times the distance from its centre to its
    // nearest face; answers the distance moved (0 when the hull is left as
    // it is), the margin that puts the faces back.
    static float shrinkHull(std::vector<quarn::math::Vector>& hull, float margin);

    // Replaces the shape by a compound of one convex hull per part.
    void createCompoundShape(const ConvexParts& parts);
    void clearShape();

    btCollisionShape* shape() const { return m_shape; }
    btRigidBody* rigidBody() const { return m_rigidBody; }
    btCollisionObject* staticObject() const { return m_staticObject; }
    btGhostObject* ghostObject() const { return m_ghostObject; }
    btDefaultMotionState* motionState() const { return m_motionState; }
    const std::vector<quarn::math::Vector>& triangleCorners() const { return m_triangleCorners; }

    // World membership, kept by the space: whether the body belongs in the
    // world, and which of its objects is in it now. A shape change takes the
    // object out; the next build puts the new one in.
    bool isWorldMember() const { return m_worldMember; }
    btCollisionObject* objectInWorld() const { return m_objectInWorld; }

protected:
    BulletSpace* bulletSpace() const;
    // The rigid body by the Bullet rules, for the subclasses that keep one
    // outside the object kinds.
    void setRigidBody(btRigidBody* body) { m_rigidBody = body; }
    void wake();

private:
    friend class BulletSpace;

    btCollisionObject* currentObject() const;
    void setShape(btCollisionShape* shape, ShapeType type);
    // Takes the current object out of the world and keeps the membership.
    void leaveWorld();
    void rejoinWorld();
    void deleteObjects();

    std::vector<quarn::math::Vector> m_triangleCorners;
    btCollisionShape* m_shape = nullptr;
    btRigidBody* m_rigidBody = nullptr;
    btCollisionObject* m_staticObject = nullptr;
    btGhostObject* m_ghostObject = nullptr;
    btDefaultMotionState* m_motionState = nullptr;
    btTriangleMesh* m_triangleMesh = nullptr;
    btCollisionObject* m_objectInWorld = nullptr;
    BulletSpace* m_worldSpace = nullptr; // the space whose world holds m_objectInWorld
    bool m_worldMember = false;
};

using BulletBodyRefPtr = quarn::core::RefPtr<BulletBody>;

} // namespace quarn::bullet
