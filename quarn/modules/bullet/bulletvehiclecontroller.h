#pragma once

#include "quarn/core/weakptr.h"
#include "quarn/modules/bullet/bulletvehicle.h"
#include "quarn/physics/rigidbodycontroller.h"

namespace quarn::bullet {

// Runs its vehicle every update and moves its node with the chassis.
class BulletVehicleController : public quarn::physics::RigidBodyController
{
public:
    // Builds the vehicle.
    BulletVehicleController(BulletSpace* space, BulletVehicle* vehicle);
    // Drives the same vehicle; nothing is built again.
    BulletVehicleController(const BulletVehicleController& other) = default;

    void evaluate(double time, double deltaTime) override;
    quarn::core::Controller* clone() const override;

    BulletVehicle* getVehicle() const { return m_vehicle.get(); }

private:
    quarn::core::WeakPtr<BulletVehicle> m_vehicle;
};

using BulletVehicleControllerRefPtr = quarn::core::RefPtr<BulletVehicleController>;

} // namespace quarn::bullet
