#pragma once

#include "quarn/math/vector.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletspace.h"

class btBoxShape;
class btCompoundShape;
class btDefaultVehicleRaycaster;
class btRaycastVehicle;

namespace quarn::bullet {

// A body with four wheels on Bullet's raycast vehicle: a box chassis on a
// rigid body, four suspension rays, engine force, brakes and front-wheel
// steering. The chassis and the vehicle's action live in the world of the
// space without entering its body list; they leave it when the vehicle
// dies or the world goes.
class BulletVehicle : public BulletBody, public BulletWorldListener
{
public:
    explicit BulletVehicle(BulletSpace* space);
    // The engine part of the body with the default car parameters.
    BulletVehicle(const BulletVehicle& other);
    ~BulletVehicle() override;

    quarn::physics::Body* clone() const override;
    void worldDestroyed() override;

    // Builds chassis and wheels once; later calls do nothing.
    void build() override;
    void updateVehicle(double deltaTime);
    bool isBuilt() const { return m_vehicle != nullptr; }
    btRaycastVehicle* raycastVehicle() const { return m_vehicle; }
    btCompoundShape* chassisShape() const { return m_chassisShape; }

    // Throttle for the next update, which uses it up.
    float getEngineInput() const { return m_engineInput; }
    void setEngineInput(float input) { m_engineInput = input; }

    float getBreakingForce() const { return m_breakingForce; }
    // Also brakes the four wheels; before the build it is kept for it.
    void setBreakingForce(float force);

#define QUARN_BULLET_VEHICLE_PARAMETER(Type, name, Name)                                                      \
    Type get##Name() const { return m_##name; }                                                              \
    void set##Name(Type value) { m_##name = value; }
    QUARN_BULLET_VEHICLE_PARAMETER(quarn::math::Vector, carSize, CarSize)
    QUARN_BULLET_VEHICLE_PARAMETER(float, carWeight, CarWeight)
    QUARN_BULLET_VEHICLE_PARAMETER(float, carChassisHeight, CarChassisHeight)
    QUARN_BULLET_VEHICLE_PARAMETER(float, frontAxlePosition, FrontAxlePosition)
    QUARN_BULLET_VEHICLE_PARAMETER(float, rearAxlePosition, RearAxlePosition)
    QUARN_BULLET_VEHICLE_PARAMETER(float, maxEngineForce, MaxEngineForce)
    QUARN_BULLET_VEHICLE_PARAMETER(float, enginePower, EnginePower)
    QUARN_BULLET_VEHICLE_PARAMETER(float, reduceEngine, ReduceEngine)
    QUARN_BULLET_VEHICLE_PARAMETER(float, maxBreakingForce, MaxBreakingForce)
    QUARN_BULLET_VEHICLE_PARAMETER(float, maxSteering, MaxSteering)
    QUARN_BULLET_VEHICLE_PARAMETER(float, vehicleSteering, VehicleSteering)
    QUARN_BULLET_VEHICLE_PARAMETER(float, steeringIncrement, SteeringIncrement)
    QUARN_BULLET_VEHICLE_PARAMETER(float, steeringClamp, SteeringClamp)
    QUARN_BULLET_VEHICLE_PARAMETER(float, steeringForce, SteeringForce)
    QUARN_BULLET_VEHICLE_PARAMETER(float, wheelRadius, WheelRadius)
    QUARN_BULLET_VEHICLE_PARAMETER(float, wheelWidth, WheelWidth)
    QUARN_BULLET_VEHICLE_PARAMETER(float, wheelFriction, WheelFriction)
    QUARN_BULLET_VEHICLE_PARAMETER(float, suspensionStiffness, SuspensionStiffness)
    QUARN_BULLET_VEHICLE_PARAMETER(float, suspensionDamping, SuspensionDamping)
    QUARN_BULLET_VEHICLE_PARAMETER(float, suspensionCompression, SuspensionCompression)
    QUARN_BULLET_VEHICLE_PARAMETER(float, rollInfluence, RollInfluence)
    QUARN_BULLET_VEHICLE_PARAMETER(float, suspensionRestLength, SuspensionRestLength)
    QUARN_BULLET_VEHICLE_PARAMETER(bool, hasPassenger, HasPassenger)
#undef QUARN_BULLET_VEHICLE_PARAMETER

private:
    void buildChassis();
    void buildVehicle(BulletSpace& space);
    void releaseVehicle();

    quarn::math::Vector m_carSize{2.0f, 0.1f, 2.3f, 1.0f};
    float m_carWeight = 100.0f;
    float m_carChassisHeight = 0.1f;
    float m_frontAxlePosition = 0.8f;
    float m_rearAxlePosition = -0.8f;
    float m_engineInput = 0.0f;
    float m_breakingForce = 0.0f;
    float m_maxEngineForce = 60.0f;
    float m_enginePower = 5000.0f;
    float m_reduceEngine = 25000.0f;
    float m_maxBreakingForce = 100.0f;
    float m_maxSteering = 0.5f;
    float m_vehicleSteering = 0.0f;
    float m_steeringIncrement = 0.04f;
    float m_steeringClamp = 0.3f;
    float m_steeringForce = 0.5f;
    quarn::math::Vector m_wheelDirection{0.0f, -1.0f, 0.0f, 1.0f};
    quarn::math::Vector m_wheelAxle{-1.0f, 0.0f, 0.0f, 1.0f};
    float m_wheelRadius = 0.3f;
    float m_wheelWidth = 0.4f;
    float m_wheelFriction = 1000.0f;
    float m_suspensionStiffness = 350.0f;
    float m_suspensionDamping = 200.0f;
    float m_suspensionCompression = 200.0f;
    float m_rollInfluence = 1.0f;
    float m_suspensionRestLength = 0.6f;
    bool m_hasPassenger = false;
    btBoxShape* m_chassisBox = nullptr;
    btCompoundShape* m_chassisShape = nullptr;
    btDefaultVehicleRaycaster* m_raycaster = nullptr;
    btRaycastVehicle* m_vehicle = nullptr;
    BulletSpace* m_worldOwner = nullptr; // whose world holds chassis and action
};

using BulletVehicleRefPtr = quarn::core::RefPtr<BulletVehicle>;

} // namespace quarn::bullet
