/*
 * Checks that the HUD's types are registered and that the player exposes its HUD to scripts as a
 * read-only property. The second half builds a player outside a world and reads the property
 * through reflection.
 */
#include <gtest/gtest.h>

#include <vector>

#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;
using quarn::reflect::Value;

TEST(HudReflectorsTest, ScriptsFindTheHudTypesAndThePlayersHud)
{
    const std::vector<Expected> types = {
        {"quarn::pebblewick::pellix::HudComponent", {"quarn::core::RefCounted"}, {}, {}, 0},
        {"quarn::pebblewick::pellix::HudContainer", {"quarn::pebblewick::pellix::HudComponent"}, {}, {}, 0},
        {"quarn::pebblewick::pellix::Hud", {"quarn::pebblewick::pellix::HudContainer"}, {}, {}, 0},
        {"quarn::pebblewick::pellix::OrientedHudComponent", {"quarn::pebblewick::pellix::HudComponent"}, {}, {}, 0},
        {"quarn::pebblewick::pellix::ImageHudComponent",
         {"quarn::pebblewick::pellix::OrientedHudComponent"},
         {},
         {},
         0},
        {"quarn::pebblewick::pellix::SplitMarker", {"quarn::pebblewick::pellix::HudComponent"}, {}, {}, 0},
    };
    for (const Expected& expected : types)
        EXPECT_NE(quarn::test::expectRegistered(expected), nullptr) << expected.name;

    // The player has no HUD until it enters a world; scripts only read it.
    quarn::core::RefPtr<quarn::pebblewick::pellix::Pellix> pellix = new quarn::pebblewick::pellix::Pellix;
    // The player is wrapped as an Entity pointer, so the property has to be found through
    // dynamicType(), which goes by the object's own class.
    const Value owner(static_cast<quarn::pebblewick::Entity*>(pellix.get()));
    quarn::reflect::Property* hud = owner.dynamicType()->getProperty(owner, "hud");
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->isReadOnly());
    // An absent HUD must read as a null pointer of the right type. The property itself exists, as
    // asserted above, so null here means no HUD rather than no property.
    EXPECT_EQ(hud->getValue(owner).getPointer<quarn::pebblewick::pellix::Hud>(), nullptr);
}

} // namespace
