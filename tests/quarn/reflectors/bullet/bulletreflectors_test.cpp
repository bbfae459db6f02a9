/*
 * Checks the reflected face of the Bullet physics types: spaces, vehicles, bodies and render
 * passes. Objects are created through the registry, by default or with a space as the argument,
 * and are then changed through properties and methods. The results are read back either from the
 * C++ object or through a second property name. RefPtrs are taken from the returned Values so that
 * the objects can be inspected directly.
 */
#include "quarn/reflectors/bullet/bulletreflectors.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletrenderpass.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/modules/bullet/bulletvehicle.h"
#include "quarn/modules/bullet/bulletvehiclecontroller.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

namespace {

using quarn::bullet::BulletSpace;
using quarn::bullet::BulletVehicle;
using quarn::core::RefPtr;
using quarn::reflect::TypeRegistry;
using quarn::reflect::Value;

// Returns a reference so that calls can be chained, which means callers must pass a name that is
// registered.
quarn::reflect::Type& typeNamed(const char* name)
{
    quarn::reflect::Type* type = TypeRegistry::instance().getTypeByName(name);
    EXPECT_NE(type, nullptr) << name;
    return *type;
}

TEST(BulletReflectorsTest, SpaceMadeByNameHasOneThreadAndRefusesReflectedDestruction)
{
    quarn::reflect::Type& type = typeNamed("quarn::bullet::BulletSpace");
    EXPECT_TRUE(type.isDerivedFrom(&typeNamed("quarn::physics::Space")));
    Value made = type.instantiate();
    // Takes a reference of its own to the object inside made, so the space can be examined
    // alongside the Value.
    RefPtr<BulletSpace> space = made.getPointer<BulletSpace>();
    ASSERT_NE(space.get(), nullptr);
    EXPECT_EQ(space->collisionThreads(), 1);
    try {
        // The call has to throw. If it returns, FAIL ends the test before the supposedly destroyed
        // space is used again below.
        type.destructor()->destroy(made);
        FAIL() << "destroyed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Destructor of type 'quarn::bullet::BulletSpace' is inaccessible!");
    }
    quarn::reflect::Property* box = type.getProperty(made, "worldBoundingBox");
    ASSERT_NE(box, nullptr);
    // The reflected write must reach the real space: a box from -5 to 5 on each axis gives a
    // maximum x of 5.
    box->setValue(made, Value(quarn::math::AxisAlignedBox(-5, -5, -5, 5, 5, 5)));
    EXPECT_EQ(space->worldBoundingBox().maximum.x, 5.0f);
}

TEST(BulletReflectorsTest, VehicleParametersAndAliasesNameTheSameFields)
{
    RefPtr<BulletSpace> space = new BulletSpace;
    quarn::reflect::Type& type = typeNamed("quarn::bullet::BulletVehicle");
    // Wraps a raw pointer to the space, which selects the constructor taking one argument. The
    // same Value serves for both the lookup and the call.
    Value argument(space.get());
    quarn::reflect::Constructor* constructor = type.findConstructor(&argument, 1);
    ASSERT_NE(constructor, nullptr);
    Value made;
    constructor->invoke(made, &argument, 1);
    RefPtr<BulletVehicle> vehicle = made.getPointer<BulletVehicle>();
    ASSERT_NE(vehicle.get(), nullptr);
    const Value object(vehicle.get());
    // The value is written through alias and read back through name, so the two match only if they
    // reach the same field.
    struct Alias
    {
        const char* name;
        const char* alias;
    };
    for (const Alias a : {Alias{"carweight", "vehicleWeight"}, Alias{"wheelRadius", "vehicleWheelRadius"},
                          Alias{"vehicleSteering", "steeringValue"}, Alias{"wheelWidth", "vehicleWheelWidth"},
                          Alias{"frontAxlePosition", "vehicleFrontAxlePosition"}}) {
        // 3.5 has an exact float representation, so no rounding disturbs the round trip.
        type.getProperty(object, a.alias)->setValue(object, Value(3.5f));
        EXPECT_FLOAT_EQ(type.getProperty(object, a.name)->getValue(object).getValue<float>(), 3.5f) << a.alias;
    }
    type.getProperty(object, "hasPassenger")->setValue(object, Value(true));
    EXPECT_TRUE(vehicle->getHasPassenger());
    // For these properties only their presence is checked; their values are neither read nor
    // written.
    for (const char* name : {"enginePower", "maxBreakingForce", "steeringClamp", "suspensionRestLength",
                             "rollInfluence", "carSize", "vehicleDimension", "breakingForce"})
        EXPECT_NE(type.getProperty(object, name), nullptr) << name;

    Value none;
    // build takes no arguments, hence the null array with a count of zero. Its effect is visible
    // through isBuilt.
    type.getMethod(object, "build")->invoke(none, object, nullptr, 0);
    EXPECT_TRUE(vehicle->isBuilt());
    EXPECT_NE(TypeRegistry::instance().getTypeByName("quarn::bullet::BulletVehicleController"), nullptr);
    EXPECT_NE(TypeRegistry::instance().getTypeByName("quarn::bullet::BulletBody"), nullptr);
}

TEST(BulletReflectorsTest, BodiesAreEqualOnlyToThemselves)
{
    RefPtr<BulletSpace> space = new BulletSpace;
    RefPtr<quarn::physics::Body> first = space->createBody();
    RefPtr<quarn::physics::Body> second = space->createBody();
    // createBody returns the general physics type. The cast is valid because a Bullet space
    // creates Bullet bodies.
    auto* a = static_cast<quarn::bullet::BulletBody*>(first.get());
    auto* b = static_cast<quarn::bullet::BulletBody*>(second.get());
    // Each Value is built separately, so equality has to come from the wrapped pointer and not
    // from the Value object itself.
    EXPECT_TRUE(Value(a).equals(Value(a)));
    EXPECT_FALSE(Value(a).equals(Value(b)));
}

TEST(BulletReflectorsTest, RenderPassIsMadeByNameWithOrWithoutSpace)
{
    quarn::reflect::Type& type = typeNamed("quarn::bullet::BulletRenderPass");
    EXPECT_TRUE(type.isDerivedFrom(&typeNamed("quarn::render::RenderPass")));
    // Default creation leaves out the space. The pass still gets the name "BulletPass", the same
    // as when it is built with a space.
    Value made = type.instantiate();
    RefPtr<quarn::bullet::BulletRenderPass> pass = made.getPointer<quarn::bullet::BulletRenderPass>();
    ASSERT_NE(pass.get(), nullptr);
    EXPECT_EQ(pass->getName(), "BulletPass");
    RefPtr<BulletSpace> space = new BulletSpace;
    Value argument(space.get());
    Value second;
    type.findConstructor(&argument, 1)->invoke(second, &argument, 1);
    // The pass must refer to the very space that was passed in, so addresses are compared.
    EXPECT_EQ(second.getPointer<quarn::bullet::BulletRenderPass>()->getSpace(), space.get());
    EXPECT_EQ(second.getPointer<quarn::bullet::BulletRenderPass>()->getName(), "BulletPass");
    EXPECT_NE(type.getProperty(made, "camera"), nullptr);
    // Locals are destroyed in reverse order, so this reference to the second pass is released
    // before the test's own reference to the space.
    RefPtr<quarn::bullet::BulletRenderPass> keep = second.getPointer<quarn::bullet::BulletRenderPass>();
}

} // namespace
