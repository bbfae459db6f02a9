/*
 * Checks the types behind the player's saved state, from the item names and progress to save
 * points and the profile that holds them. The first test goes through their registrations. The
 * second calls a live profile through reflection, with arguments packed into arrays of Values, and
 * looks at the call results, the high scores and the reference count of a replaced save point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/game/persistencecomponent.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;
using quarn::pebblewick::persistence::PersistentSavePoint;
using quarn::pebblewick::persistence::PlayerProfile;
using quarn::reflect::Value;

TEST(ProfileReflectorsTest, ScriptsAndFilesFindTheProfileByName)
{
    // Items and PersistenceComponent list neither bases nor constructors: scripts use the first
    // for its constants and get at the second through instanceMutable. The other three are
    // reference counted and can be made by name.
    const std::vector<Expected> types = {
        {"quarn::pebblewick::pellix::PlayerProgress",
         {"quarn::core::RefCounted"},
         {"lockItem", "unlockItem"},
         {"levelName", "playTime", "pauseTime", "cheated"},
         1},
        // The item table's enumerators, for scripts: quarn.pebblewick.pellix.Items.TOOL.
        {"quarn::pebblewick::pellix::Items", {}, {}, {"RUCKSACK", "GOGGLES", "HOOK", "TOOL", "BATTERY", "ROCKET", "DUZOVEVEZU", "TAPE1", "TAPE2", "TAPE3", "TAPE4", "TAPE5", "TAPE6", "TAPE7", "TAPE8", "TAPE9", "TAPE10", "TAPE11", "TAPE12", "TAPE13", "TAPE14", "TAPE15", "TAPE16", "TAPE17", "TAPE18", "TAPE19", "TAPE20", "BORINGSTONE"}, 0},
        {"quarn::pebblewick::persistence::PersistentSavePoint",
         {"quarn::core::RefCounted"},
         {},
         {"name", "playerProgress", "pellixPosition"},
         1},
        {"quarn::pebblewick::persistence::PlayerProfile",
         {"quarn::core::RefCounted"},
         {"addScriptAchievement", "setLaserPar"},
         {"name", "persistentSavePoint", "NUMBER_OF_BUILTIN_ACHIEVEMENTS"},
         1},
        {"quarn::pebblewick::kernel::PersistenceComponent", {}, {"instanceMutable"}, {"playerProfile"}, 0},
    };
    for (const Expected& expected : types)
        quarn::test::expectRegistered(expected);
}

TEST(ProfileReflectorsTest, ScriptCallsReachTheProfile)
{
    quarn::core::RefPtr<PlayerProfile> profile = new PlayerProfile;
    const Value object(profile.get());
    quarn::reflect::Type* type = quarn::test::namedType("quarn::pebblewick::persistence::PlayerProfile");
    ASSERT_NE(type, nullptr);
    // The constant belongs to the class but is still read through an object here, like an ordinary
    // property.
    EXPECT_EQ(type->getProperty(object, "NUMBER_OF_BUILTIN_ACHIEVEMENTS")->getValue(object).getValue<int>(), 30);

    Value result;
    // The values must stand in the order of the method's parameters, and the 4 passed to invoke is
    // this array's length.
    const Value achievement[] = {Value(std::string("SECRET")), Value(std::string("Secret")),
                                 Value(std::string("Find it.")), Value(std::string("iconsecret"))};
    type->getMethod(object, "addScriptAchievement")->invoke(result, object, achievement, 4);
    // The call returns the new achievement's number. The built-in ones take 0 to 29, so the first
    // one added by a script gets 30.
    EXPECT_EQ(result.getValue<int>(), 30);
    const Value par[] = {Value(std::string("cliff")), Value(12)};
    type->getMethod(object, "setLaserPar")->invoke(result, object, par, 2);
    // One call must leave exactly one entry; the assertion also guards the index 0 in the next
    // line.
    ASSERT_EQ(profile->getHighScores().size(), 1u);
    EXPECT_EQ(profile->getHighScores()[0].laserPar, 12);

    // Setting the save point replaces the old one, which goes.
    quarn::core::RefPtr<PersistentSavePoint> old(profile->getPersistentSavePoint());
    quarn::core::RefPtr<PersistentSavePoint> replacement = new PersistentSavePoint;
    type->getProperty(object, "persistentSavePoint")->setValue(object, Value(replacement.get()));
    EXPECT_EQ(profile->getPersistentSavePoint(), replacement.get());
    // Only the test's own reference may be left. A count of 2 would mean that the profile, or
    // something else, still holds the replaced save point.
    EXPECT_EQ(old->getReferenceCount(), 1);
}

} // namespace
