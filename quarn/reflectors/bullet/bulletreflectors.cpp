#include "quarn/reflectors/bullet/bulletreflectors.h"

#include "quarn/math/axisalignedbox.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletrenderpass.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/modules/bullet/bulletvehicle.h"
#include "quarn/modules/bullet/bulletvehiclecontroller.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/valuecomparator.h"

namespace quarn::bulletreflectors {

using quarn::bullet::BulletBody;
using quarn::bullet::BulletSpace;
using quarn::bullet::BulletVehicle;
using quarn::bullet::BulletVehicleController;

namespace {

// Bodies are equal only to themselves.
class SameBodyComparator : public quarn::reflect::ValueComparator
{
public:
    bool equal(const quarn::reflect::Value& a, const quarn::reflect::Value& b) const override
    {
        return &a.getReference<const BulletBody>() == &b.getReference<const BulletBody>();
    }
    bool less(const quarn::reflect::Value&, const quarn::reflect::Value&) const override
    {
        throw std::runtime_error("Operator '<' not supported for type!");
    }
};

} // namespace

quarn::reflect::Type* reflectBulletSpace()
{
    // Destroying a space through reflection is refused: it ends with its
    // last reference.
    return quarn::reflect::Reflector<BulletSpace>("quarn::bullet::BulletSpace")
        .base<quarn::physics::Space>()
        .constructor<>()
        .property("worldBoundingBox", &BulletSpace::worldBoundingBox, &BulletSpace::setWorldBoundingBox)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectBulletBody()
{
    quarn::reflect::Type* type = quarn::reflect::Reflector<BulletBody>("quarn::bullet::BulletBody")
                                     .base<quarn::physics::Body>()
                                     .refPtr()
                                     .type();
    type->setComparator(new SameBodyComparator);
    return type;
}

quarn::reflect::Type* reflectBulletVehicle()
{
    using V = BulletVehicle;
    return quarn::reflect::Reflector<V>("quarn::bullet::BulletVehicle")
        .base<BulletBody>()
        .constructor<BulletSpace*>({"space"})
        .property("carChassisHeight", &V::getCarChassisHeight, &V::setCarChassisHeight)
        .property("carweight", &V::getCarWeight, &V::setCarWeight)
        .property("enginePower", &V::getEnginePower, &V::setEnginePower)
        .property("frontAxlePosition", &V::getFrontAxlePosition, &V::setFrontAxlePosition)
        .property("hasPassenger", &V::getHasPassenger, &V::setHasPassenger)
        .property("maxBreakingForce", &V::getMaxBreakingForce, &V::setMaxBreakingForce)
        .property("maxEngineForce", &V::getMaxEngineForce, &V::setMaxEngineForce)
        .property("maxSteering", &V::getMaxSteering, &V::setMaxSteering)
        .property("rearAxlePosition", &V::getRearAxlePosition, &V::setRearAxlePosition)
        .property("carSize", &V::getCarSize, &V::setCarSize)
        .property("reduceEngine", &V::getReduceEngine, &V::setReduceEngine)
        .property("steeringClamp", &V::getSteeringClamp, &V::setSteeringClamp)
        .property("steeringForce", &V::getSteeringForce, &V::setSteeringForce)
        .property("steeringIncrement", &V::getSteeringIncrement, &V::setSteeringIncrement)
        .property("vehicleSteering", &V::getVehicleSteering, &V::setVehicleSteering)
        .property("wheelFriction", &V::getWheelFriction, &V::setWheelFriction)
        .property("wheelRadius", &V::getWheelRadius, &V::setWheelRadius)
        .property("wheelWidth", &V::getWheelWidth, &V::setWheelWidth)
        .property("breakingForce", &V::getBreakingForce, &V::setBreakingForce)
        .property("steeringValue", &V::getVehicleSteering, &V::setVehicleSteering)
        .property("vehicleDimension", &V::getCarSize, &V::setCarSize)
        .property("vehicleWeight", &V::getCarWeight, &V::setCarWeight)
        .property("vehicleFrontAxlePosition", &V::getFrontAxlePosition, &V::setFrontAxlePosition)
        .property("vehicleRearAxlePosition", &V::getRearAxlePosition, &V::setRearAxlePosition)
        .property("vehicleChassisHeight", &V::getCarChassisHeight, &V::setCarChassisHeight)
        .property("vehicleWheelRadius", &V::getWheelRadius, &V::setWheelRadius)
        .property("vehicleWheelWidth", &V::getWheelWidth, &V::setWheelWidth)
        .property("rollInfluence", &V::getRollInfluence, &V::setRollInfluence)
        .property("suspensionStiffness", &V::getSuspensionStiffness, &V::setSuspensionStiffness)
        .property("suspensionDamping", &V::getSuspensionDamping, &V::setSuspensionDamping)
        .property("suspensionCompression", &V::getSuspensionCompression, &V::setSuspensionCompression)
        .property("suspensionRestLength", &V::getSuspensionRestLength, &V::setSuspensionRestLength)
        .method("build", &V::build)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectBulletVehicleController()
{
    return quarn::reflect::Reflector<BulletVehicleController>("quarn::bullet::BulletVehicleController")
        .base<quarn::physics::RigidBodyController>()
        .constructor<BulletSpace*, BulletVehicle*>({"space", "vehicle"})
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectBulletRenderPass()
{
    using quarn::bullet::BulletRenderPass;
    return quarn::reflect::Reflector<BulletRenderPass>("quarn::bullet::BulletRenderPass")
        .base<quarn::render::RenderPass>()
        .constructor<>()
        .constructor<BulletSpace*>({"space"})
        .property("space", &BulletRenderPass::getSpace, &BulletRenderPass::setSpace)
        .property("camera", &BulletRenderPass::getCamera, &BulletRenderPass::setCamera)
        .refPtr()
        .type();
}

void reflectBullet()
{
    reflectBulletSpace();
    reflectBulletBody();
    reflectBulletVehicle();
    reflectBulletVehicleController();
    reflectBulletRenderPass();
}

} // namespace quarn::bulletreflectors
