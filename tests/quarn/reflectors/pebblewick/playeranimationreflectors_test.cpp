/*
 * Checks that the player's animation controller is registered for scripts under its full name,
 * with its base class and its six attach and detach methods.
 */
#include <gtest/gtest.h>

#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "quarn/reflect/type.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "tests/support/reflectedtypes.h"

namespace {

// Scripts and levels put the player's equipment on and off by these.
TEST(PlayerAnimationReflectorsTest, ScriptsFindTheEquipmentMethods)
{
    // After the name come bases, methods and properties; the closing number is for constructors,
    // so this type offers scripts none.
    const quarn::test::ExpectedType expected = {
        "quarn::pebblewick::pellix::controllers::AnimationController",
        {"quarn::pebblewick::ActorAnimationController"},
        {"attachRucksack", "detachRucksack", "attachTool", "detachTool", "attachBattery", "detachBattery"},
        {},
        0};
    EXPECT_NE(quarn::test::expectRegistered(expected), nullptr);
}

} // namespace
