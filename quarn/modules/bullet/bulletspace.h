#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quarn/core/stats/stat.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/modules/bullet/profile/bulletprofilerecordset.h"
#include "quarn/physics/space.h"

class btAxisSweep3;
class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDynamicsWorld;
class btPersistentManifold;
class btSoftBodyRigidBodyCollisionConfiguration;
class btSoftRigidDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btSoftBodyWorldInfo;
class btTransform;

namespace quarn::bullet {

class BulletBody;

namespace profile {
class BulletProfiler;
}

// Told before the space's Bullet world goes, while it still exists, so that
// objects the space does not list (a vehicle's chassis and action) can
// leave it in time.
class BulletWorldListener
{
public:
    virtual ~BulletWorldListener() = default;
    virtual void worldDestroyed() = 0;
};

// The physics space on Bullet: one soft-rigid world stepped in fixed
// sub-steps, an index of the current contacts of every body, and the
// queries answered through Bullet's callbacks.
//
// Bullet as Debian ships it is not built thread-safe, so collision dispatch
// always runs on the thread that steps the space; a collision thread count
// above 1 is kept and reported once.
class BulletSpace : public quarn::physics::Space
{
public:
    struct ContactEntry
    {
        BulletBody* body;
        BulletBody* other;
        btPersistentManifold* manifold;
    };
    using ContactIndex = std::vector<ContactEntry>;

    static constexpr int BROADPHASE_HANDLES = 8096;
    static constexpr int SOLVER_ITERATIONS = 4;
    static constexpr int SOLVER_MODE = 260;
    static constexpr std::int32_t DEFAULT_MAXIMUM_BODIES = 4096;

    explicit BulletSpace(int collisionThreads = 1);
    ~BulletSpace() override;

    // ---- Space ----
    void addBody(quarn::physics::Body* body) override;
    void removeBody(quarn::physics::Body* body) override;
    bool contactTest(CollisionCallback& callback, quarn::physics::Body* a, quarn::physics::Body* b) override;
    void setGravity(const quarn::math::Vector& gravity) override;
    void simulate(double time, double deltaTime) override;
    void step(double time, double deltaTime) override;
    void rayTest(quarn::physics::RayIntersector& intersector, float length) override;
    void boxTest(CollisionCallback& callback, const quarn::math::AxisAlignedBox& box) override;
    void orientedBoxTest(CollisionCallback& callback, const quarn::math::OrientedBox& box) override;
    void coneTest(CollisionCallback& callback, const ConeVolume& cone) override;
    void sphereTest(CollisionCallback& callback, const quarn::math::Vector& center, float radius) override;
    void capsuleTest(CollisionCallback& callback, const quarn::math::Vector& center,
                     const quarn::math::Quaternion& orientation, float radius, float height) override;
    void cylinderTest(CollisionCallback& callback, const quarn::math::Vector& center,
                      const quarn::math::Quaternion& orientation, float radius, float height) override;
    void capsuleSweepTest(CollisionCallback& callback, const quarn::math::Vector& from,
                          const quarn::math::Quaternion& fromOrientation, const quarn::math::Vector& to,
                          const quarn::math::Quaternion& toOrientation, float radius, float height) override;
    void sphereSweepTest(CollisionCallback& callback, const quarn::math::Vector& from,
                         const quarn::math::Quaternion& fromOrientation, const quarn::math::Vector& to,
                         const quarn::math::Quaternion& toOrientation, float radius) override;
    quarn::physics::Body* addNode(quarn::objects::Node* node) override;

    // ---- the world ----
    void reinitialize();
    void destroyWorld();
    void processContacts(int phaseMask);
    // Puts the body's current Bullet object into the world, once; a stale
    // object of the body still there is taken out first.
    void addToWorld(BulletBody* body);
    void removeFromWorld(BulletBody* body);
    void removeContactsOf(BulletBody* body);
    // Throws when the broadphase has no handle left for another object;
    // Bullet would overwrite its own bookkeeping instead.
    void requireBroadphaseRoom(const char* function) const;

    const quarn::math::AxisAlignedBox& worldBoundingBox() const { return m_worldBoundingBox; }
    void setWorldBoundingBox(const quarn::math::AxisAlignedBox& box);
    void activateBodiesWithTag(int islandTag);
    void addProfiler(profile::BulletProfiler* profiler);
    void removeProfiler(profile::BulletProfiler* profiler);
    void addWorldListener(BulletWorldListener* listener);
    void removeWorldListener(BulletWorldListener* listener);

    btSoftRigidDynamicsWorld* world() const { return m_world.get(); }
    btAxisSweep3* broadphase() const { return m_broadphase.get(); }
    btCollisionDispatcher* dispatcher() const { return m_dispatcher.get(); }
    btSoftBodyWorldInfo* softBodyWorldInfo() const { return m_softBodyWorldInfo.get(); }
    const ContactIndex& contactIndex() const { return m_contactIndex; }
    int collisionThreads() const { return m_collisionThreads; }
    int maximumSubSteps() const { return m_maximumSubSteps; }
    // How many fixed steps one simulate may take at most; below 1 counts as 1.
    void setMaximumSubSteps(int steps) { m_maximumSubSteps = steps < 1 ? 1 : steps; }
    std::int32_t maximumBodies() const { return m_maximumBodies; }
    double currentTime() const { return m_currentTime; }
    profile::BulletProfileRecordSet& profileRecords() { return m_profileRecords; }

protected:
    quarn::physics::Body* createBodyImpl() override;
    quarn::physics::BallJoint* createBallJointImpl() override;
    quarn::physics::HingeJoint* createHingeJointImpl() override;
    quarn::physics::RopeJoint* createRopeJointImpl() override;
    quarn::physics::FixedJoint* createFixedJointImpl() override;

private:
    void initialize();
    void subStepped(double subStep);
    void updateStatistics();
    void shapeContactTest(btCollisionShape& shape, const btTransform& pose, CollisionCallback& callback);
    void shapeSweepTest(btCollisionShape& shape, const btTransform& from, const btTransform& to,
                        CollisionCallback& callback);
    static void tickCallback(btDynamicsWorld* world, float subStep);

    ContactIndex m_contactIndex;
    profile::BulletProfileRecordSet m_profileRecords;
    std::unique_ptr<btSoftRigidDynamicsWorld> m_world;
    std::unique_ptr<btSoftBodyWorldInfo> m_softBodyWorldInfo;
    std::unique_ptr<btAxisSweep3> m_broadphase;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> m_configuration;
    std::vector<BulletWorldListener*> m_worldListeners;
    quarn::math::AxisAlignedBox m_worldBoundingBox{quarn::math::Vector(-10000.0f, -10000.0f, -10000.0f, 1.0f),
                                                   quarn::math::Vector(10000.0f, 10000.0f, 10000.0f, 1.0f)};
    int m_maximumSubSteps = 1000;
    int m_collisionThreads;
    double m_currentTime = 0.0;
    std::int32_t m_maximumBodies = DEFAULT_MAXIMUM_BODIES;
    quarn::core::Stat* m_bodiesStat = nullptr;
    quarn::core::Stat* m_activeStat = nullptr;
    quarn::core::Stat* m_dynamicStat = nullptr;
    quarn::core::Stat* m_contactsStat = nullptr;
};

using BulletSpaceRefPtr = quarn::core::RefPtr<BulletSpace>;

} // namespace quarn::bullet
