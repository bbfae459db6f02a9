/*
 * Checks the registrations of the actor, its state base and its controllers, and that running a
 * registration again does no harm. A table of expected types is checked first; then the character
 * controller is registered repeatedly, directly and through the player, and must keep the same
 * Type object and the same members.
 */
#include <gtest/gtest.h>

#include <vector>

#include "apps/pebblewick/actor/actor.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;

TEST(ActorReflectorsTest, ScriptsFindActorsTheirStatesAndControllers)
{
    // The order of the entries matters: the last check of the test picks the character controller
    // as index 3.
    const std::vector<Expected> types = {
        {"quarn::pebblewick::Actor",
         {"quarn::pebblewick::Entity"},
         {"getState", "addState", "stateIs", "createState", "switchStateByFlag"},
         {"currentState", "cal3dAnimationController", "characterController", "effectController", "scene",
          "resetPosition", "resetRotation"},
         0},
        {"quarn::pebblewick::ActorState", {"quarn::core::RefCounted"}, {}, {"actor"}, 0},
        {"quarn::pebblewick::ActorController", {}, {}, {}, 0},
        {"quarn::pebblewick::ActorCharacterController",
         {"quarn::physics::CharacterController", "quarn::pebblewick::ActorController"},
         {},
         {},
         0},
        {"quarn::pebblewick::ActorEffectController",
         {"quarn::pebblewick::ActorController", "quarn::core::RefCounted"},
         {},
         {},
         0},
        {"quarn::pebblewick::ActorAnimationController",
         {"quarn::core::Controller", "quarn::pebblewick::ActorController"},
         {},
         {},
         0},
    };
    for (const Expected& expected : types)
        EXPECT_NE(quarn::test::expectRegistered(expected), nullptr) << expected.name;

    // The player's registrations run the character's again.
    quarn::reflect::Type* first = quarn::pebblewickreflectors::reflectActorCharacterController();
    // A repeated registration must return the existing Type, because pointers to it taken earlier
    // would otherwise no longer match what a lookup by name gives.
    EXPECT_EQ(quarn::pebblewickreflectors::reflectActorCharacterController(), first);
    quarn::pebblewickreflectors::reflectPlayer();
    EXPECT_EQ(quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::pebblewick::ActorCharacterController"),
              first);
    // The members are checked once more, so a repeated run that lost or doubled them would show up
    // even though the pointer stayed the same.
    EXPECT_NE(quarn::test::expectRegistered(types[3]), nullptr);
}

} // namespace
