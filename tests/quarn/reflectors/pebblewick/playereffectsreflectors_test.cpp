/*
 * Follows the path a script takes from the player to the flur particle system: the player's
 * effectController property yields the controller, and that controller's flurSystem property
 * yields the system. Each step is compared by address with the object known on the C++ side, so
 * the properties must hand out the very same objects. Both must also be read-only.
 */
#include <gtest/gtest.h>

#include "apps/pebblewick/pellix/controllers/effectcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::reflect::Value;

TEST(PlayerEffectsReflectorsTest, ScriptsReachTheFlurThroughThePlayersEffects)
{
    quarn::reflect::Type* effects = quarn::test::expectRegistered(
        {"quarn::pebblewick::pellix::controllers::EffectController",
         {"quarn::pebblewick::ActorEffectController"},
         {},
         {"flurSystem"},
         0});
    ASSERT_NE(effects, nullptr);

    quarn::reflect::Type* player = quarn::test::namedType("quarn::pebblewick::pellix::Pellix");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->findOwnProperty("effectController"), nullptr);

    // Without a level the effects have no nodes, but their systems exist.
    quarn::core::RefPtr<quarn::pebblewick::pellix::Pellix> pellix = new quarn::pebblewick::pellix::Pellix;
    quarn::core::RefPtr<quarn::pebblewick::pellix::controllers::EffectController> controller =
        new quarn::pebblewick::pellix::controllers::EffectController(pellix.get());
    // This has to come before the property is read, since the controller built above is the one
    // the test expects back.
    pellix->setEffectController(controller.get());
    // The value is built from an Entity pointer, so dynamicType() has to find the player's type
    // from the object before effectController can be looked up.
    const Value owner(static_cast<quarn::pebblewick::Entity*>(pellix.get()));
    quarn::reflect::Property* property = owner.dynamicType()->getProperty(owner, "effectController");
    ASSERT_NE(property, nullptr);
    EXPECT_TRUE(property->isReadOnly());
    const Value effectOwner = property->getValue(owner);
    EXPECT_EQ(effectOwner.getPointer<quarn::pebblewick::pellix::controllers::EffectController>(), controller.get());
    quarn::reflect::Property* flur = effects->getProperty(effectOwner, "flurSystem");
    ASSERT_NE(flur, nullptr);
    EXPECT_TRUE(flur->isReadOnly());
    EXPECT_EQ(flur->getValue(effectOwner).getPointer<quarn::physics::particlesystem::ParticleSystem>(),
              controller->getFlurSystem());
}

} // namespace
