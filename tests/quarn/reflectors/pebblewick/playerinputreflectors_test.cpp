/*
 * Checks that the camera controller is registered and that a player exposes it through a read-only
 * property, which holds a null pointer while the player is in no level.
 */
#include <gtest/gtest.h>

#include "apps/pebblewick/pellix/controllers/cameracontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::reflect::Value;

TEST(PlayerInputReflectorsTest, ScriptsReachTheCameraControllerThroughThePlayer)
{
    const quarn::test::ExpectedType camera = {
        "quarn::pebblewick::pellix::controllers::CameraController", {"quarn::core::Controller"}, {}, {}, 0};
    EXPECT_NE(quarn::test::expectRegistered(camera), nullptr);

    quarn::core::RefPtr<quarn::pebblewick::pellix::Pellix> pellix = new quarn::pebblewick::pellix::Pellix;
    const Value owner(static_cast<quarn::pebblewick::Entity*>(pellix.get()));
    quarn::reflect::Type* type = owner.dynamicType();
    ASSERT_NE(type, nullptr);
    quarn::reflect::Property* property = type->getProperty(owner, "cameraController");
    ASSERT_NE(property, nullptr);
    EXPECT_TRUE(property->isReadOnly());
    // The property exists and can be read even now; only its value is null, so a script has to
    // test it before use.
    EXPECT_TRUE(property->getValue(owner).isNullPointer()) << "none before the player enters a level";
}

} // namespace
