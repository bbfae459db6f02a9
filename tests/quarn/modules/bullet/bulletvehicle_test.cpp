/*
 * Puts a raycast vehicle into a real Bullet world and reads the outcome from Bullet's own wheel
 * and body data. Inputs are stored on the vehicle, build() creates chassis and wheels, and
 * updateVehicle() passes the inputs on to the wheels. The later tests let a controller do this
 * from a scene node, then release the vehicle or the space first to check that neither leaves the
 * other with a stale pointer.
 */
#include "quarn/modules/bullet/bulletvehicle.h"

#include <stdexcept>

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/core/exception.h"
#include "quarn/modules/bullet/bulletvehiclecontroller.h"
#include "quarn/objects/node.h"
#include "tests/quarn/modules/bullet/bulletfixtures.h"

namespace quarn::bullet::test {
namespace {

class BulletVehicleTest : public BulletFixture
{
protected:
    RefPtr<BulletVehicle> vehicle = new BulletVehicle(space.get());

    btRaycastVehicle& car() { return *vehicle->raycastVehicle(); }
};

TEST_F(BulletVehicleTest, DefaultWheelsSitAroundTheChassis)
{
    vehicle->build();
    ASSERT_TRUE(vehicle->isBuilt());
    ASSERT_EQ(car().getNumWheels(), 4);
    // The row is the wheel index. Wheels 0 and 1, the pair at z = 0.8, are the ones whose angle
    // the steering test reads.
    const float expected[4][3] = {{1.4f, 0.15f, 0.8f}, {-1.4f, 0.15f, 0.8f}, {1.4f, 0.15f, -0.8f},
                                  {-1.4f, 0.15f, -0.8f}};
    for (int i = 0; i < 4; ++i) {
        const btWheelInfo& wheel = car().getWheelInfo(i);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(wheel.m_chassisConnectionPointCS[axis], expected[i][axis], 1e-6f) << i;
        EXPECT_FLOAT_EQ(wheel.m_suspensionStiffness, 350.0f);
        EXPECT_FLOAT_EQ(wheel.m_frictionSlip, 1000.0f);
        EXPECT_FLOAT_EQ(wheel.m_maxSuspensionForce, 6000.0f);
    }
    // The chassis is in the Bullet world but not among the space's bodies, so containsBody()
    // answers false while the object count below is 1.
    EXPECT_FALSE(space->containsBody(vehicle.get()));
    // Bullet puts a resting body to sleep, and engine force on a wheel does not wake it, so the
    // chassis must stay active.
    EXPECT_EQ(vehicle->rigidBody()->getActivationState(), DISABLE_DEACTIVATION);
    EXPECT_EQ(vehicle->getObjectKind(), quarn::physics::Body::OBJECT_NONE);

    btRigidBody* chassis = vehicle->rigidBody();
    vehicle->build();
    EXPECT_EQ(vehicle->rigidBody(), chassis) << "a second build does nothing";
    EXPECT_EQ(space->world()->getNumCollisionObjects(), 1);
}

TEST_F(BulletVehicleTest, SteeringReturnsToStraightWithoutSwingingPast)
{
    vehicle->setHasPassenger(true);
    vehicle->build();
    vehicle->setVehicleSteering(1.0f);
    vehicle->updateVehicle(0.02);
    EXPECT_NEAR(car().getSteeringValue(0), 0.02f, 1e-6f);
    EXPECT_NEAR(car().getSteeringValue(1), 0.02f, 1e-6f);
    EXPECT_EQ(vehicle->getVehicleSteering(), 0.0f) << "the input is used up";
    // Without input the angle falls by 0.01 in 0.02 s. At that rate the next 0.1 s would take off
    // 0.05, more than the 0.01 left, so the exact 0 shows that the return stops at straight.
    vehicle->updateVehicle(0.02);
    EXPECT_NEAR(car().getSteeringValue(0), 0.01f, 1e-6f);
    vehicle->updateVehicle(0.1);
    EXPECT_EQ(car().getSteeringValue(0), 0.0f);

    car().setSteeringValue(0.7f, 0);
    // A step of zero length leaves no time for the return, so the change from 0.7 to 0.5 comes
    // from the clamp alone.
    vehicle->updateVehicle(0.0);
    EXPECT_FLOAT_EQ(car().getSteeringValue(0), 0.5f) << "clamped to maxSteering";
}

TEST_F(BulletVehicleTest, ThrottleLastsOneUpdate)
{
    vehicle->setHasPassenger(true);
    vehicle->build();
    vehicle->setEngineInput(1.0f);
    vehicle->updateVehicle(0.02);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(car().getWheelInfo(i).m_engineForce, 60.0f);
    vehicle->updateVehicle(0.02);
    EXPECT_FLOAT_EQ(car().getWheelInfo(0).m_engineForce, 0.0f);
}

// Steering and throttle stay stored until there is a passenger, while the brake force reaches the
// wheels regardless.
TEST_F(BulletVehicleTest, WithoutPassengerInputsWait)
{
    vehicle->build();
    vehicle->setVehicleSteering(1.0f);
    vehicle->setEngineInput(1.0f);
    vehicle->setBreakingForce(7.0f);
    vehicle->updateVehicle(0.02);
    EXPECT_EQ(car().getSteeringValue(0), 0.0f);
    EXPECT_EQ(vehicle->getVehicleSteering(), 1.0f);
    EXPECT_EQ(vehicle->getEngineInput(), 1.0f);
    EXPECT_FLOAT_EQ(car().getWheelInfo(3).m_brake, 7.0f);
}

TEST_F(BulletVehicleTest, BrakeSetBeforeTheBuildIsApplied)
{
    vehicle->setBreakingForce(12.0f);
    vehicle->build();
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(car().getWheelInfo(i).m_brake, 12.0f);
}

TEST_F(BulletVehicleTest, CloneTakesTheDefaults)
{
    vehicle->setCarWeight(500.0f);
    vehicle->setWheelRadius(1.0f);
    RefPtr<BulletVehicle> copy = static_cast<BulletVehicle*>(vehicle->clone());
    EXPECT_EQ(copy->getCarWeight(), 100.0f);
    EXPECT_EQ(copy->getWheelRadius(), 0.3f);
    EXPECT_FALSE(copy->isBuilt());
}

TEST_F(BulletVehicleTest, PositionMovesTheChassisButOrientationDoesNot)
{
    vehicle->build();
    vehicle->setPosition(Vector(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(vehicle->rigidBody()->getWorldTransform().getOrigin().x(), 3.0f);
    // The chassis keeps w = 1; a turn of one radian would have given cos(0.5), about 0.88.
    vehicle->setOrientation(quarn::math::Quaternion(Vector(0, 1, 0), 1.0f));
    EXPECT_EQ(vehicle->rigidBody()->getWorldTransform().getRotation().w(), 1.0f);
}

TEST_F(BulletVehicleTest, DrivesOnTheFloorThroughItsController)
{
    // Bullet's wheel rays see rigid bodies only: a fixed rigid box.
    RefPtr<BulletBody> ground = addBox(Vector(0.0f, -0.5f, 0.0f), 0.5f);
    ground->createBoxShape(Vector(50.0f, 0.5f, 50.0f, 0.0f));
    ground->setMass(0.0f);
    ground->build();
    vehicle->setHasPassenger(true);
    RefPtr<quarn::objects::Node> node = new quarn::objects::Node;
    RefPtr<BulletVehicleController> controller = new BulletVehicleController(space.get(), vehicle.get());
    // Constructing the controller has built the vehicle, so setPosition() below moves a chassis
    // that exists.
    ASSERT_TRUE(vehicle->isBuilt());
    vehicle->setPosition(Vector(0.0f, 2.0f, 0.0f));
    node->addController(controller.get());
    for (int i = 0; i < 240; ++i) {
        // The throttle lasts one update, so it is set again in each of the 240 frames (4 s). The
        // node is updated before the simulation so that the force is on the wheels when Bullet
        // steps.
        vehicle->setEngineInput(1.0f);
        node->update(m_time, 1.0 / 60.0);
        space->simulate(m_time += 1.0 / 60.0, 1.0 / 60.0);
    }
    const Vector position = vehicle->position();
    EXPECT_GT(position.y, 0.0f) << "on its wheels above the floor";
    EXPECT_LT(position.y, 2.0f);
    EXPECT_GT(std::fabs(position.z), 0.5f) << "driven along its forward axis";
    node->update(m_time, 1.0 / 60.0);
    EXPECT_NEAR(node->getTranslation().z, position.z, 1e-4f);
}

TEST_F(BulletVehicleTest, ControllerWithoutNodeOrChassisFails)
{
    RefPtr<BulletVehicle> unbuilt = new BulletVehicle(space.get());
    RefPtr<BulletVehicleController> controller = new BulletVehicleController(space.get(), vehicle.get());
    EXPECT_ANY_THROW(controller->evaluate(0.0, 0.1)) << "no node";
    RefPtr<quarn::objects::Node> node = new quarn::objects::Node;
    RefPtr<BulletVehicleController> copy = static_cast<BulletVehicleController*>(controller->clone());
    EXPECT_EQ(copy->getVehicle(), vehicle.get());
    // The controllers do not keep the vehicle alive. The copy has a node when it is evaluated, so
    // the missing vehicle is what makes it throw.
    vehicle = nullptr;
    node->addController(copy.get());
    EXPECT_ANY_THROW(copy->evaluate(0.0, 0.1)) << "the vehicle is gone";
}

TEST_F(BulletVehicleTest, DyingVehicleLeavesTheWorld)
{
    vehicle->build();
    EXPECT_EQ(space->world()->getNumCollisionObjects(), 1);
    vehicle = nullptr;
    EXPECT_EQ(space->world()->getNumCollisionObjects(), 0);
    space->simulate(0.0, 0.1);
}

TEST_F(BulletVehicleTest, VehicleOutlivesItsSpace)
{
    vehicle->build();
    // The vehicle does not hold on to the space. It has to forget its chassis here, and its own
    // destructor runs later with no space left.
    space = nullptr;
    EXPECT_FALSE(vehicle->isBuilt());
    EXPECT_EQ(vehicle->rigidBody(), nullptr);
}

} // namespace
} // namespace quarn::bullet::test
