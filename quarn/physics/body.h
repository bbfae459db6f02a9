/*
 * Holds the state of a physical object that does not depend on the back end and declares the
 * operations a back end must supply. A body counts references to its node, collision visual,
 * surface and joints, but points to its space without owning it. Most plain setters only store a
 * value; changing the collision visual also takes over its surface and then calls shapeChanged().
 * Back ends get the visual to build from through shapeVisual(), and keep the shape type, object
 * kind and enabled state in the protected fields.
 */
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/core/weakrefcounted.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/physics/physicssurface.h"
#include "quarn/physics/space.h"

namespace quarn::objects {
class Node;
class Visual;
}

namespace quarn::physics {

class Joint;

// One physical object of a space: shape, mass, static or dynamic nature, the
// node it drives or was made from, and the joints attached to it. Pose,
// velocities, forces and shapes are the back end's.
class Body : public quarn::core::WeakRefCounted
{
public:
    enum ShapeType : std::int32_t
    {
        SHAPE_NONE = 0,
        SHAPE_MESH = 1,
        SHAPE_CONVEX_HULL = 2,
        SHAPE_BOX = 3,
        SHAPE_CAPSULE = 4,
        SHAPE_CYLINDER = 5,
        SHAPE_SPHERE = 6,
        SHAPE_COMPOUND = 7
    };

    // Each kind is a bit of its own, OBJECT_NONE included, so several fit in one mask: rigid or
    // static is 2 | 4 = 6.
    enum ObjectKind : std::int32_t
    {
        OBJECT_NONE = 1,
        OBJECT_RIGID = 2,
        OBJECT_STATIC = 4,
        OBJECT_GHOST = 8
    };

    // The values have gaps (3 and 8 are no states), so they cannot serve as indexes into a dense
    // table.
    enum ActivationState : std::int32_t
    {
        AS_ACTIVE = 0,
        AS_SLEEPING = 1,
        AS_WANTS_DEACTIVATION = 2,
        AS_DISABLE_DEACTIVATION = 4,
        AS_DISABLE_SIMULATION = 16
    };

    // The messages of the runtime errors shape creation fails with; callers
    // and tests compare them exactly.
    static constexpr const char* EMPTY_MESH = "Empty Mesh";
    static constexpr const char* TOO_FEW_HULL_POINTS = "< 4 points for convex hull";
    static constexpr const char* EMPTY_HULL = "Empty hull";
    static constexpr const char* EMPTY_COLLISION_SHAPE = "Empty collisionshape";

    // Bit 0 of the changed flags: the contacts are to be collected again.
    static constexpr std::int32_t CHANGED_CONTACTS = 1;

    using JointList = std::vector<quarn::core::RefPtr<Joint>>;

    // Takes the next id of a process-wide atomic counter that starts at 0; copies draw from the
    // same counter.
    Body();
    // A new id; shares node, collision visual and surface; no contacts and
    // no joints; in no space's list.
    Body(const Body& other);
    // With no assignment and no id setter, an id stays with one object for life.
    Body& operator=(const Body&) = delete;
    // Moves the joint list aside before releasing it, because a dying joint removes itself from
    // this body's list and would otherwise change the vector while it is being cleared.
    ~Body() override;

    // ---- virtual operations, in slot order ----
    virtual void shapeChanged() = 0;
    // Keeps a reference to the joint. Adding the same joint twice stores it once, so one
    // removeJoint() undoes it.
    virtual void addJoint(Joint* joint);
    // False when the joint is not attached. Removal drops the body's reference, which may be the
    // last, so a caller that still needs the joint must hold its own.
    virtual bool removeJoint(Joint* joint);
    virtual void clearJoints();
    virtual bool isContactResponseDisabled() const = 0;
    virtual bool setContactResponseDisabled(bool disabled) = 0;
    virtual quarn::math::Vector position() const = 0;
    virtual void setPosition(const quarn::math::Vector& position) = 0;
    virtual quarn::math::Quaternion orientation() const = 0;
    virtual void setOrientation(const quarn::math::Quaternion& orientation) = 0;
    virtual quarn::math::Vector linearVelocity() const = 0;
    virtual void setLinearVelocity(const quarn::math::Vector& velocity) = 0;
    virtual quarn::math::Vector angularVelocity() const = 0;
    virtual void setAngularVelocity(const quarn::math::Vector& velocity) = 0;
    virtual void addForce(const quarn::math::Vector& force) = 0;
    virtual void setForce(const quarn::math::Vector& force) = 0;
    virtual quarn::math::Vector force() const = 0;
    virtual void clearForces() = 0;
    virtual void addTorque(const quarn::math::Vector& torque) = 0;
    virtual void setTorque(const quarn::math::Vector& torque) = 0;
    virtual quarn::math::Vector torque() const = 0;
    virtual void createMeshShape(quarn::objects::Visual* visual) = 0;
    virtual void createConvexHullShape(quarn::objects::Visual* visual) = 0;
    virtual void createBoxShape(const quarn::math::Vector& halfExtents) = 0;
    virtual void createCapsuleShape(float radius, float height) = 0;
    virtual void createCylinderShape(float radius, float height) = 0;
    virtual void createSphereShape(float radius) = 0;
    virtual void createShapeFromVisual() = 0;
    virtual void build() = 0;
    virtual void destroyImpl() = 0;
    virtual void buildGhost() = 0;
    virtual void destroyGhost() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void getTriangle(int index, quarn::math::Vector& a, quarn::math::Vector& b,
                             quarn::math::Vector& c) const = 0;
    virtual Body* clone() const = 0;
    virtual void dump(std::ostream& out) const;
    virtual ActivationState activationState() const = 0;
    virtual void setActivationState(ActivationState state) = 0;
    virtual void collectContacts(Space::CollisionResultList& contacts) = 0;

    // ---- plain fields ----
    ShapeType getShapeType() const { return m_shapeType; }
    ObjectKind getObjectKind() const { return m_objectKind; }
    Space* getSpace() const { return m_space; }
    // Stores the pointer only; the space's body list is not touched. A copied body carries the
    // pointer over as well, so a non-null space does not prove membership.
    void setSpace(Space* space) { m_space = space; }
    std::int32_t getId() const { return m_id; }
    std::int32_t getCollisionGroup() const { return m_collisionGroup; }
    void setCollisionGroup(std::int32_t group) { m_collisionGroup = group; }
    std::int32_t getCollisionMask() const { return m_collisionMask; }
    void setCollisionMask(std::int32_t mask) { m_collisionMask = mask; }
    bool isDynamic() const { return m_dynamic; }
    void setDynamic(bool dynamic) { m_dynamic = dynamic; }
    float getMass() const { return m_mass; }
    void setMass(float mass) { m_mass = mass; }
    std::int32_t getChangedFlags() const { return m_changedFlags; }
    // Replaces the whole word. To add a bit, combine it with the current flags: 2 |
    // CHANGED_CONTACTS gives 3.
    void setChangedFlags(std::int32_t flags) { m_changedFlags = flags; }
    std::int32_t getReportMask() const { return m_reportMask; }
    void setReportMask(std::int32_t mask) { m_reportMask = mask; }
    Space::CollisionResultList& getContacts() { return m_contacts; }
    // The live list, not a copy: attaching or detaching a joint invalidates iterators into it, so
    // copy it before a loop that does either.
    const JointList& getJoints() const { return m_joints; }

    quarn::objects::Node* getNode() const { return m_node.get(); }
    void setNode(quarn::objects::Node* node);
    quarn::objects::Visual* getCollisionVisual() const { return m_collisionVisual.get(); }
    // Does nothing for the visual already set. Otherwise a PhysicsSurface in the visual's material
    // replaces the current surface, so a surface of one's own must be set afterwards. Null keeps
    // the surface. shapeChanged() comes last, when both fields are up to date.
    void setCollisionVisual(quarn::objects::Visual* visual);
    PhysicsSurface* getSurface() const { return m_surface.get(); }
    void setSurface(PhysicsSurface* surface);

protected:
    // The visual a shape is made from: the collision visual, else the node's
    // visual; "Empty collisionshape" when there is neither.
    quarn::objects::Visual* shapeVisual() const;

    // Body itself only initialises and copies these three; changing them is left to derived
    // classes.
    ShapeType m_shapeType = SHAPE_NONE;
    ObjectKind m_objectKind = OBJECT_NONE;
    bool m_enabled = true;

private:
    // Not counted: the space holds references to its bodies, and a counted pointer back would form
    // a cycle that keeps both alive.
    Space* m_space = nullptr;
    // Has no default, so every constructor must draw an id.
    std::int32_t m_id;
    std::int32_t m_collisionGroup = 0;
    std::int32_t m_collisionMask = 0;
    bool m_dynamic = false;
    float m_mass = 100.0f;
    std::int32_t m_changedFlags = 0;
    std::int32_t m_reportMask = 1;
    // Starts empty in a copy, since contacts belong to the body they were collected for.
    Space::CollisionResultList m_contacts;
    quarn::core::RefPtr<quarn::objects::Node> m_node;
    quarn::core::RefPtr<quarn::objects::Visual> m_collisionVisual;
    PhysicsSurfaceRefPtr m_surface;
    JointList m_joints;
};

using BodyRefPtr = quarn::core::RefPtr<Body>;

} // namespace quarn::physics
