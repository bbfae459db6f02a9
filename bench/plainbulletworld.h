#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "bench/meshfixtures.h"

namespace quarn::bench {

// Bullet on its own, configured as the engine's space configures it, with a
// static triangle-mesh floor: the anchor the engine's physics is measured
// against. The benchmarks add their own bodies to `bodies`.
struct PlainBulletWorld
{
    btAxisSweep3 broadphase{btVector3(-10000, -10000, -10000), btVector3(10000, 10000, 10000), 8096};
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btTriangleMesh mesh;
    std::unique_ptr<btBvhTriangleMeshShape> floorShape;
    btCollisionObject floor;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit PlainBulletWorld(const TriangleMeshVisual& floorVisual)
    {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.getSolverInfo().m_numIterations = 4;
        world.getSolverInfo().m_solverMode = 260;
        const std::vector<float>& p = floorVisual.positions;
        const std::vector<std::uint32_t>& ix = floorVisual.indices;
        for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
            auto corner = [&](std::uint32_t i) { return btVector3(p[i * 3], p[i * 3 + 1], p[i * 3 + 2]); };
            mesh.addTriangle(corner(ix[t]), corner(ix[t + 1]), corner(ix[t + 2]), false);
        }
        floorShape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true, true);
        floor.setCollisionShape(floorShape.get());
        floor.forceActivationState(DISABLE_SIMULATION);
        world.addCollisionObject(&floor, 2, 1);
    }

    PlainBulletWorld(const PlainBulletWorld&) = delete;
    PlainBulletWorld& operator=(const PlainBulletWorld&) = delete;

    ~PlainBulletWorld()
    {
        removeBodies();
        world.removeCollisionObject(&floor);
    }

    // Takes the bodies out of the world; worlds whose bodies use shapes of
    // their own call it before those shapes go.
    void removeBodies()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        bodies.clear();
    }

    // A rigid body at `at` in the dynamic group, colliding with the floor and
    // the other bodies.
    btRigidBody& addBody(float mass, btCollisionShape& shape, const btVector3& at, float friction)
    {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), &shape, inertia);
        info.m_friction = friction;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get(), 1, 3);
        return *bodies.back();
    }
};

} // namespace quarn::bench
