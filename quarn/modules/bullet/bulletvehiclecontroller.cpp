/*
 * Feeds the pending controls to the vehicle on each evaluation and then copies the chassis pose to
 * the node. Without a vehicle or a chassis the node keeps its last pose.
 */
#include "quarn/modules/bullet/bulletvehiclecontroller.h"

#include <btBulletDynamicsCommon.h>

#include "quarn/core/assert.h"
#include "quarn/modules/bullet/bulletconvert.h"
#include "quarn/objects/node.h"

namespace quarn::bullet {

BulletVehicleController::BulletVehicleController(BulletSpace* space, BulletVehicle* vehicle) : m_vehicle(vehicle)
{
    setSpace(space);
    if (vehicle)
        vehicle->build();
}

void BulletVehicleController::evaluate(double, double deltaTime)
{
    quarn::objects::Node* node = getNode();
    QUARN_ASSERT(node);
    BulletVehicle* vehicle = m_vehicle.get();
    btRigidBody* chassis = vehicle ? vehicle->rigidBody() : nullptr;
    QUARN_ASSERT(chassis);
    if (!node || !chassis)
        return;
    // This only sets steering, brakes and engine force; the chassis moves when the world is next
    // stepped, so the pose read below is from the last step.
    vehicle->updateVehicle(deltaTime);
    const btTransform& pose = chassis->getWorldTransform();
    const btVector3& origin = pose.getOrigin();
    node->setTranslationXYZ(origin.x(), origin.y(), origin.z());
    const quarn::math::Quaternion rotation = fromBullet(pose.getRotation());
    node->setRotationXYZW(rotation.x, rotation.y, rotation.z, rotation.w);
}

quarn::core::Controller* BulletVehicleController::clone() const
{
    return new BulletVehicleController(*this);
}

} // namespace quarn::bullet
