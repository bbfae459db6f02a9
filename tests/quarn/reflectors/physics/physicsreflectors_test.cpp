/*
 * Exercises the physics and particle classes the way a script would, through names, property
 * writes and method calls, and then reads the outcome from the C++ objects. The space tests use a
 * NullSpace as the concrete object behind the abstract Space type, and they look beyond
 * registration to the rules the setters and container accessors must keep. The particle test
 * builds its objects by name, connects them through properties, advances the system once and
 * checks what was emitted. Arguments travel as arrays of Value, and results come back through a
 * Value passed in by the caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quarn/physics/nullspace.h"
#include "quarn/physics/body.h"
#include "quarn/physics/charactercontroller.h"
#include "quarn/objects/node.h"
#include "quarn/physics/particlesystem/emitter.h"
#include "quarn/physics/particlesystem/particlecrowdcontroller.h"
#include "quarn/physics/particlesystem/particlesystem.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/parameter.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/serializationannotation.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::reflect::Value;

TEST(PhysicsReflectorsTest, TheAbstractTypesHaveTheirMembersAndNoConstructor)
{
    // The closing number is 0 for Space, Body and Joint, which scripts cannot create directly, and
    // 1 for the surface and the rigid body controller further down.
    quarn::test::expectRegistered({"quarn::physics::Space",
                                   {"quarn::core::WeakRefCounted", "quarn::core::Updateable"},
                                   {"createController", "createControllerForNode", "createBallJoint",
                                    "createFixedJoint", "createHingeJoint", "createRopeJoint", "addNode",
                                    "removeNode", "addScene", "removeScene", "simulate"},
                                   {"gravity", "stepInterval", "simulationTime", "bodies"},
                                   0});
    quarn::test::expectRegistered({"quarn::physics::Body",
                                   {"quarn::core::WeakRefCounted"},
                                   {"addForce"},
                                   {"enabled", "mass", "node", "position", "orientation", "linearVelocity",
                                    "angularVelocity", "torque", "force", "collisionVisual"},
                                   0});
    quarn::test::expectRegistered({"quarn::physics::Joint",
                                   {"quarn::core::RefCounted"},
                                   {},
                                   {"body1", "body2", "anchor1", "anchor2"},
                                   0});
    quarn::test::expectRegistered(
        {"quarn::physics::PhysicsSurface", {"quarn::graphics::Surface"}, {}, {"friction", "bounciness"}, 1});
    quarn::reflect::Type* controller = quarn::test::expectRegistered({"quarn::physics::RigidBodyController",
                                                                      {"quarn::logic::NodeController"},
                                                                      {"applyForce"},
                                                                      {"space", "body"},
                                                                      1});
    ASSERT_NE(controller, nullptr);
    const quarn::reflect::Property* space = controller->findOwnProperty("space");
    ASSERT_NE(space, nullptr);
    // Starts as false, so a property without a serialization annotation fails the test just like
    // one marked as not transient.
    bool transient = false;
    // Annotations are of mixed kinds, so each is tried with a cast and those of other kinds are
    // passed over.
    for (int i = 0; i < space->annotationSet().numberOfAnnotations(); ++i)
        if (auto* found = dynamic_cast<quarn::serialize::SerializationAnnotation*>(space->annotationSet().annotationAt(i)))
            transient = found->isTransient();
    EXPECT_TRUE(transient) << "saved scenes do not store the space";
}

TEST(PhysicsReflectorsTest, TheBodiesContainerGoesThroughTheSpacesOwnOperations)
{
    quarn::core::RefPtr<quarn::physics::NullSpace> space = new quarn::physics::NullSpace;
    quarn::physics::BodyRefPtr body = space->createBody();
    // The lookup uses Space, not NullSpace, because "bodies" is declared on the abstract class and
    // findOwnProperty is asked of that type.
    quarn::reflect::Type* type = quarn::test::namedType("quarn::physics::Space");
    ASSERT_NE(type, nullptr);
    const quarn::reflect::Property* bodies = type->findOwnProperty("bodies");
    ASSERT_NE(bodies, nullptr);
    const quarn::reflect::ContainerAnnotation* container = bodies->annotationSet().containerAnnotation();
    ASSERT_NE(container, nullptr);
    // The cast makes the owner a Space pointer, matching the type whose accessors are used.
    const Value owner(static_cast<quarn::physics::Space*>(space.get()));

    // Adding the same body twice must leave a count of one. An adder that pushed straight onto the
    // list would give two.
    container->elementAdder()->add(owner, Value(body.get()));
    container->elementAdder()->add(owner, Value(body.get()));
    EXPECT_EQ(container->elementCounter()->count(owner), 1u);
    // The body must know its space too, which only happens when the adder goes through the space's
    // own operation.
    EXPECT_EQ(body->getSpace(), space.get());
    container->elementRemover()->remove(owner, Value(body.get()));
    EXPECT_TRUE(space->getBodies().empty());
    // The body goes back in so that clear has something to remove.
    container->elementAdder()->add(owner, Value(body.get()));
    container->elementRemover()->clear(owner);
    EXPECT_TRUE(space->getBodies().empty());
    // Clearing must detach the body as well as empty the list; otherwise the body would keep
    // pointing at a space that no longer lists it.
    EXPECT_EQ(body->getSpace(), nullptr);
}

TEST(PhysicsReflectorsTest, TheStepIntervalPropertyRefusesZero)
{
    quarn::core::RefPtr<quarn::physics::NullSpace> space = new quarn::physics::NullSpace;
    quarn::reflect::Type* type = quarn::test::namedType("quarn::physics::Space");
    ASSERT_NE(type, nullptr);
    const Value owner(static_cast<quarn::physics::Space*>(space.get()));
    // A zero interval has to be refused by the setter, which leaves the earlier value in place.
    type->findOwnProperty("stepInterval")->setValue(owner, Value(0.0));
    // This is 0.01f widened to double. The comparison is exact, so writing 0.01 here would fail.
    EXPECT_EQ(space->getStepInterval(), 0.009999999776482582);
}

TEST(PhysicsReflectorsTest, TheCharacterIsSteeredThroughItsReflectedNames)
{
    quarn::reflect::Type* type = quarn::test::expectRegistered(
        {"quarn::physics::CharacterController",
         {"quarn::physics::RigidBodyController"},
         {"warp", "jump"},
         {"characterHeight", "characterWidth", "maximumRotationSpeed", "direction", "maximumSlope", "currentRotation",
          "run", "strafe", "movementDirection", "lookDirection", "position", "rotationAxis", "planarMovement"},
         1});
    ASSERT_NE(type, nullptr);
    quarn::core::RefPtr<quarn::physics::CharacterController> character = new quarn::physics::CharacterController;
    const Value owner(character.get());
    // With run at 3 and strafe at 0, the planar movement has 3 as its x component, which shows
    // that the derived property follows the two that were written.
    type->findOwnProperty("run")->setValue(owner, Value(3.0f));
    type->findOwnProperty("strafe")->setValue(owner, Value(0.0f));
    EXPECT_EQ(character->getRun(), 3.0f);
    const auto walk = type->findOwnProperty("planarMovement")->getValue(owner).getValue<quarn::math::Vector>();
    EXPECT_FLOAT_EQ(walk.x, 3.0f);

    // The types differ on purpose: the first argument is a float and the second a double, and the
    // second turns up as the jump timer.
    const Value arguments[2] = {Value(4.0f), Value(0.5)};
    Value result;
    type->findOwnMethod("jump")->invoke(result, owner, arguments, 2);
    // The state changes within the call itself; no simulation step has run in between.
    EXPECT_EQ(character->getMovementState(), quarn::physics::CharacterController::MS_RISING);
    EXPECT_EQ(character->getJumpTimer(), 0.5);
    const Value target(quarn::math::Vector(1.0f, 2.0f, 3.0f));
    // A single argument is passed by its address with a count of one, the same form as an array.
    // The result Value is used again, since nothing reads it after either call.
    type->findOwnMethod("warp")->invoke(result, owner, &target, 1);
    EXPECT_EQ(type->findOwnProperty("position")->getValue(owner).getValue<quarn::math::Vector>().z, 3.0f);
}

} // namespace

namespace {

using quarn::core::RefPtr;
using namespace quarn::physics::particlesystem;

// Finds a constructor that fits the arguments, checks its parameter names, and only then invokes
// it. An unknown type or a missing constructor gives an empty Value.
Value makeByName(const char* typeName, std::vector<Value> arguments, const std::vector<std::string>& parameters)
{
    quarn::reflect::Type* type = quarn::test::namedType(typeName);
    if (!type)
        return Value();
    quarn::reflect::Constructor* constructor = type->findConstructor(arguments.data(), static_cast<int>(arguments.size()));
    EXPECT_NE(constructor, nullptr) << typeName;
    if (!constructor)
        return Value();
    // Names are compared by position and without a bounds check, so the list must not be longer
    // than the constructor's own. An empty list skips the check, as for the particle system below.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        EXPECT_EQ(constructor->parameters()[i].name(), parameters[i]) << typeName;
    Value made;
    constructor->invoke(made, arguments.data(), static_cast<int>(arguments.size()));
    return made;
}

TEST(PhysicsReflectorsTest, ScriptsBuildParticleSystemsByName)
{
    quarn::test::expectRegistered({"quarn::physics::particlesystem::Emitter",
                                   {"quarn::core::RefCounted"}, {}, {"offset", "position", "rotation"}, 0});
    quarn::test::expectRegistered({"quarn::physics::particlesystem::ParticleSystem",
                                   {"quarn::core::RefCounted", "quarn::core::Updateable"},
                                   {"setScale", "setRotation"},
                                   {"maxParticleCount", "gravity", "velocity", "velocityRange", "lifetime", "output",
                                    "emitter", "alphaInFading", "alphaOutFading", "rotationSpeed", "scaleDelta",
                                    "colorDelta", "color"},
                                   1});
    quarn::test::expectRegistered(
        {"quarn::physics::particlesystem::PointEmitter", {"quarn::physics::particlesystem::Emitter"}, {}, {"radius"}, 1});
    // Unlike the other emitters in this test, this row closes with 2.
    quarn::test::expectRegistered({"quarn::physics::particlesystem::VertexEmitter",
                                   {"quarn::physics::particlesystem::Emitter"}, {"emitVisual"}, {}, 2});
    quarn::test::expectRegistered(
        {"quarn::physics::particlesystem::TriangleEmitter", {"quarn::physics::particlesystem::Emitter"}, {}, {}, 1});
    quarn::test::expectRegistered({"quarn::physics::particlesystem::ParticleCrowdController",
                                   {"quarn::visuals::CrowdController"}, {}, {}, 1});

    // Each side is 2 long, which sets the limit of 1 for the position checked at the end.
    const Value box = makeByName("quarn::physics::particlesystem::BoxEmitter", {Value(2.0f), Value(2.0f), Value(2.0f)},
        {"parameter1", "parameter2", "parameter3"});
    const Value system = makeByName("quarn::physics::particlesystem::ParticleSystem", {}, {});
    // Taking the RefPtr out of the Value gives the test its own reference, so the raw pointers
    // made from it below stay valid.
    RefPtr<ParticleSystem> particles = system.getValue<RefPtr<ParticleSystem>>();
    ASSERT_TRUE(particles);
    quarn::reflect::Type* type = quarn::test::namedType("quarn::physics::particlesystem::ParticleSystem");
    const Value owner(particles.get());
    type->findOwnProperty("output")->setValue(owner, Value(40.0f));
    // The property is declared in terms of the base class, hence the cast from BoxEmitter to
    // Emitter.
    type->findOwnProperty("emitter")->setValue(owner, Value(static_cast<Emitter*>(box.getValue<RefPtr<BoxEmitter>>().get())));
    Value arguments[] = {Value(3.0f), Value(3.0f)};
    Value result;
    // The scale is set before the update so that the particles emitted by it can start out with
    // it.
    type->findOwnMethod("setScale")->invoke(result, owner, arguments, 2);
    particles->update(0.0, 0.5);
    // An output of 40 per second over 0.5 seconds gives 20 particles. ASSERT stops the test on a
    // mismatch, because front() on an empty list would be undefined.
    ASSERT_EQ(particles->getParticles().size(), 20u);
    EXPECT_EQ(particles->getParticles().front().scale, 3.0f);
    // The box is centred on its origin, so a side of 2 allows x from -1 to 1.
    EXPECT_LE(std::abs(particles->getParticles().front().position.x), 1.0f);

    quarn::core::RefPtr<quarn::objects::Node> node(new quarn::objects::Node);
    const Value controller = makeByName("quarn::physics::particlesystem::ParticleCrowdController",
        {Value(particles.get()), Value(node.get())}, {"system", "node"});
    // The controller must refer to the same system that was passed in, not to a second one.
    EXPECT_EQ(controller.getValue<RefPtr<ParticleCrowdController>>()->getSystem(), particles.get());
}

} // namespace
