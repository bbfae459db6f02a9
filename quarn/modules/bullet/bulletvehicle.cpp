/*
 * Puts a raycast car together inside a Bullet world, drives it from inputs that last one update,
 * and takes it apart again. build() makes the chassis shapes first, then the rigid body, the
 * vehicle and its wheels; setBreakingForce() and updateVehicle() act on the wheels only after
 * that. Both the destructor and worldDestroyed() end in releaseVehicle(), where m_worldOwner tells
 * whether there is still a space to leave.
 */
#include "quarn/modules/bullet/bulletvehicle.h"

#include <algorithm>

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/core/logger.h"

namespace quarn::bullet {

namespace {

constexpr int WHEELS = 4;

} // namespace

BulletVehicle::BulletVehicle(BulletSpace* space)
{
    setSpace(space);
}

// The chassis, raycaster and vehicle pointers take their null defaults, so a copy shares none of
// these with the original and needs its own build().
BulletVehicle::BulletVehicle(const BulletVehicle& other) : BulletBody(other), BulletWorldListener() {}

BulletVehicle::~BulletVehicle()
{
    releaseVehicle();
}

quarn::physics::Body* BulletVehicle::clone() const
{
    return new BulletVehicle(*this);
}

void BulletVehicle::build()
{
    if (m_vehicle)
        return;
    auto* space = dynamic_cast<BulletSpace*>(getSpace());
    if (!space || !space->world()) {
        QUARN_LOG(LOG_ERROR) << "A vehicle needs a Bullet space to be built in" << std::endl;
        return;
    }
    space->requireBroadphaseRoom("quarn::bullet::BulletVehicle::build");
    buildChassis();
    buildVehicle(*space);
    // Hands a force stored before the build to the wheels, which exist only from here on.
    setBreakingForce(m_breakingForce);
}

void BulletVehicle::buildChassis()
{
    // Bullet takes half extents: the default size 2 x 0.1 x 2.3 gives 1 x 0.05 x 1.15. Raised by
    // 0.1, the box spans y 0.05 to 0.15, which leaves the body's origin, its centre of mass, below
    // it.
    m_chassisBox = new btBoxShape(btVector3(m_carSize.x, m_carSize.y, m_carSize.z) * 0.5f);
    m_chassisBox->setUserPointer(this);
    m_chassisShape = new btCompoundShape;
    m_chassisShape->setUserPointer(this);
    m_chassisShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, m_carChassisHeight, 0.0f)),
                                  m_chassisBox);
}

void BulletVehicle::buildVehicle(BulletSpace& space)
{
    btSoftRigidDynamicsWorld* world = space.world();
    m_raycaster = new btDefaultVehicleRaycaster(world);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // With the inertia left at zero, Bullet would treat the chassis as unable to rotate.
    m_chassisShape->calculateLocalInertia(m_carWeight, inertia);
    auto* chassis = new btRigidBody(m_carWeight, nullptr, m_chassisShape, inertia);
    // A void pointer must be cast back to the very type it was stored as, here BulletBody.
    chassis->setUserPointer(static_cast<BulletBody*>(this));
    setRigidBody(chassis);
    world->addRigidBody(chassis);

    btRaycastVehicle::btVehicleTuning tuning;
    m_vehicle = new btRaycastVehicle(tuning, chassis, m_raycaster);
    // A chassis at rest would otherwise fall asleep, and engine force alone does not wake it.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world->addAction(m_vehicle);
    m_worldOwner = &space;
    space.addWorldListener(this);

    // With the defaults the wheels attach at x = 1.4 and -1.4 and y = 0.3 - 0.15 = 0.15. The front
    // pair comes first in the list, because updateVehicle() steers wheels 0 and 1.
    const float side = m_carSize.x * 0.5f + m_wheelWidth;
    const float height = m_wheelRadius - (m_carSize.y * 0.5f + m_carChassisHeight);
    const btVector3 connections[WHEELS] = {
        btVector3(side, height, m_frontAxlePosition), btVector3(-side, height, m_frontAxlePosition),
        btVector3(side, height, m_rearAxlePosition), btVector3(-side, height, m_rearAxlePosition)};
    const btVector3 direction(m_wheelDirection.x, m_wheelDirection.y, m_wheelDirection.z);
    const btVector3 axle(m_wheelAxle.x, m_wheelAxle.y, m_wheelAxle.z);
    for (const btVector3& connection : connections) {
        // The reference points into the vehicle's wheel array, which may move on the next
        // addWheel(), so each wheel is finished in its own pass.
        btWheelInfo& wheel =
            m_vehicle->addWheel(connection, direction, axle, m_suspensionRestLength, m_wheelRadius, tuning, true);
        wheel.m_suspensionStiffness = m_suspensionStiffness;
        wheel.m_wheelsDampingRelaxation = m_suspensionDamping;
        wheel.m_wheelsDampingCompression = m_suspensionCompression;
        wheel.m_frictionSlip = m_wheelFriction;
        wheel.m_rollInfluence = m_rollInfluence;
    }
}

// Leaves the world before deleting anything, then deletes users before what they use: vehicle,
// raycaster, body, compound, box. Every pointer ends null, so a second call does nothing and
// build() can run again.
void BulletVehicle::releaseVehicle()
{
    if (m_worldOwner) {
        if (btSoftRigidDynamicsWorld* world = m_worldOwner->world()) {
            world->removeAction(m_vehicle);
            world->removeRigidBody(rigidBody());
        }
        m_worldOwner->removeContactsOf(this);
        m_worldOwner->removeWorldListener(this);
        m_worldOwner = nullptr;
    }
    delete m_vehicle;
    m_vehicle = nullptr;
    delete m_raycaster;
    m_raycaster = nullptr;
    delete rigidBody();
    setRigidBody(nullptr);
    delete m_chassisShape;
    m_chassisShape = nullptr;
    delete m_chassisBox;
    m_chassisBox = nullptr;
}

void BulletVehicle::worldDestroyed()
{
    releaseVehicle();
}

void BulletVehicle::setBreakingForce(float force)
{
    m_breakingForce = force;
    if (!m_vehicle)
        return;
    for (int i = 0; i < WHEELS; ++i)
        m_vehicle->setBrake(force, i);
}

// Without a passenger the inputs stay pending and the brakes keep their last force.
void BulletVehicle::updateVehicle(double deltaTime)
{
    if (!m_vehicle || !m_hasPassenger)
        return;
    const float dt = float(deltaTime);
    float steering = m_vehicle->getSteeringValue(0);
    // The wheels drift back by this much and stop at zero instead of swinging past it: with the
    // default force and dt 0.02 the step is 0.01, so 0.3 becomes 0.29 and 0.004 becomes 0.
    const float centring = m_steeringForce * dt;
    if (steering < 0.0f)
        steering = std::min(0.0f, steering + centring);
    else if (steering > 0.0f)
        steering = std::max(0.0f, steering - centring);
    steering = std::clamp(steering, -m_maxSteering, m_maxSteering);
    // The input is a rate per second that is cleared after use, so a held turn has to be set
    // before each update.
    steering += m_vehicleSteering * dt;
    m_vehicle->setSteeringValue(steering, 0);
    m_vehicle->setSteeringValue(steering, 1);
    m_vehicleSteering = 0.0f;

    m_breakingForce = 0.0f;
    // The force goes to each wheel, not shared among them: input 0.5 gives 30 on all four by
    // default. It replaces the previous force, so zero input ends the drive.
    const float engineForce = m_engineInput != 0.0f ? m_maxEngineForce * m_engineInput : 0.0f;
    m_engineInput = 0.0f;
    for (int i = 0; i < WHEELS; ++i) {
        m_vehicle->setBrake(0.0f, i);
        m_vehicle->applyEngineForce(engineForce, i);
    }
}

} // namespace quarn::bullet
