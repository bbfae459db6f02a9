/*
 * Builds stone behaviours, a stone controller and a loop purely from type names, tunes them by
 * property name, and checks each effect on the C++ object itself. One helper picks a constructor
 * by its arguments and returns the new object in a Value; the other finds a property on that
 * object's dynamic type. The single test runs as a chain: the behaviour made first is later handed
 * to the controller and then to the loop, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actorstonecontroller.h"
#include "apps/pebblewick/ghorm/loopbehavior.h"
#include "apps/pebblewick/ghorm/throwstonebehavior.h"
#include "apps/pebblewick/model/stone/delaystate.h"
#include "apps/pebblewick/model/stone/throwstate.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::reflect::Value;

// Matches the constructor against the argument values, so their C++ types count as much as their
// number. When the type or a fitting constructor is missing, the result is an empty Value.
Value construct(const char* typeName, std::vector<Value> arguments)
{
    quarn::reflect::Type* type = quarn::test::namedType(typeName);
    if (!type)
        return Value();
    quarn::reflect::Constructor* constructor = type->findConstructor(arguments.data(), int(arguments.size()));
    EXPECT_NE(constructor, nullptr) << typeName;
    Value made;
    if (constructor)
        constructor->invoke(made, arguments.data(), int(arguments.size()));
    return made;
}

quarn::reflect::Property* property(const Value& object, const char* name)
{
    // The dynamic type is asked, not the declared one, so properties of the derived class are
    // found even through a base pointer.
    quarn::reflect::Property* found = object.dynamicType()->getProperty(object, name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(StoneReflectorsTest, ScriptsBuildBehavioursAndTuneTheirStonesByName)
{
    // The signed 3 becomes the stone id and the unsigned 1 the stone count, as the getters below
    // confirm.
    const Value made = construct("quarn::pebblewick::ghorm::ThrowStoneBehavior",
                                 {Value(std::int32_t(3)), Value(static_cast<unsigned int>(1))});
    quarn::core::RefPtr<quarn::pebblewick::ghorm::ThrowStoneBehavior> behavior(
        made.getPointer<quarn::pebblewick::ghorm::ThrowStoneBehavior>());
    ASSERT_NE(behavior, nullptr);
    EXPECT_EQ(behavior->getStoneId(), 3);
    EXPECT_EQ(behavior->getStoneCount(), 1u);
    property(made, "iterations")->setValue(made, Value(std::int32_t(2)));
    EXPECT_EQ(behavior->getIterations(), 2);

    // The property hands out the behaviour's own state, not a copy, so the writes through this
    // Value show up in the behaviour. Read-only applies to replacing the state; its own properties
    // stay writable.
    const Value toss = property(made, "throwState")->getValue(made);
    ASSERT_EQ(toss.getPointer<quarn::pebblewick::stone::ThrowState>(), behavior->getThrowState());
    EXPECT_TRUE(property(made, "throwState")->isReadOnly());
    property(toss, "homming")->setValue(toss, Value(true));
    property(toss, "shutgun")->setValue(toss, Value(true));
    property(toss, "velocity")->setValue(toss, Value(12.0f));
    EXPECT_TRUE(behavior->getThrowState()->getHomming());
    EXPECT_TRUE(behavior->getThrowState()->getShutgun());
    EXPECT_EQ(behavior->getThrowState()->getVelocity(), 12.0f);

    // A controller made by name takes states through its container.
    const Value controllerValue = construct("quarn::pebblewick::actor::ActorStoneController", {Value(
        static_cast<quarn::pebblewick::actor::Behavior*>(behavior.get()))});
    quarn::core::RefPtr<quarn::pebblewick::actor::ActorStoneController> controller(
        controllerValue.getPointer<quarn::pebblewick::actor::ActorStoneController>());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getBehavior(), behavior.get());
    quarn::core::RefPtr<quarn::pebblewick::stone::DelayState> delay = new quarn::pebblewick::stone::DelayState(1.0);
    property(controllerValue, "stoneStates")
        ->annotationSet()
        .containerAnnotation()
        ->elementAdder()
        ->add(controllerValue, Value(static_cast<quarn::pebblewick::stone::StoneState*>(delay.get())));
    ASSERT_EQ(controller->getStoneStates().size(), 1u);
    // Adding through the container must also link the state back to its controller, which a bare
    // list insertion would not do.
    EXPECT_EQ(delay->getStoneController(), controller.get());

    // A loop takes behaviours through its container.
    const Value loopValue = construct("quarn::pebblewick::ghorm::LoopBehavior",
                                      {Value(static_cast<quarn::pebblewick::Actor*>(nullptr))});
    quarn::core::RefPtr<quarn::pebblewick::ghorm::LoopBehavior> loop(
        loopValue.getPointer<quarn::pebblewick::ghorm::LoopBehavior>());
    ASSERT_NE(loop, nullptr);
    property(loopValue, "behaviors")
        ->annotationSet()
        .containerAnnotation()
        ->elementAdder()
        ->add(loopValue, Value(static_cast<quarn::pebblewick::actor::Behavior*>(behavior.get())));
    ASSERT_EQ(loop->getBehaviors().size(), 1u);
    // The loop holds the very object that was added, not a clone.
    EXPECT_EQ(loop->getBehaviors().front().get(), behavior.get());

    // With no arguments, these behaviours start with stone id -1 and a count of one.
    for (const char* name : {"quarn::pebblewick::ghorm::CircleAndThrowBehavior", "quarn::pebblewick::ghorm::CircleBehavior",
                             "quarn::pebblewick::ghorm::LiftMultipleObjectsBehavior"}) {
        const Value byDefault = construct(name, {});
        // Asking for the base class is enough here, because the two getters belong to Behavior.
        quarn::core::RefPtr<quarn::pebblewick::actor::Behavior> made(
            byDefault.getPointer<quarn::pebblewick::actor::Behavior>());
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->getStoneId(), -1) << name;
        EXPECT_EQ(made->getStoneCount(), 1u) << name;
    }
}

} // namespace
