/*
 * Pins what scripts can find of the player: its state and strategy types, its own methods and
 * properties, and the numbers behind the names of states and manners of death. A second test works
 * on a live player, writes its tuning values through properties and reads them back with the C++
 * getters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "apps/pebblewick/pellix/pellix.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;
using quarn::pebblewick::pellix::Pellix;
using quarn::reflect::Value;

TEST(PlayerReflectorsTest, ScriptsFindThePlayerItsStatesAndStrategies)
{
    const char* const strategies = "quarn::pebblewick::pellix::strategies::";
    const std::vector<Expected> types = {
        {"quarn::pebblewick::pellix::PellixState",
         {"quarn::pebblewick::ActorState"},
         {},
         {"inputStrategy", "animationStrategy", "cameraStrategy"},
         0},
        {"quarn::pebblewick::pellix::deadstate::DeadState", {"quarn::pebblewick::pellix::PellixState"}, {}, {}, 0},
    };
    for (const Expected& expected : types)
        EXPECT_NE(quarn::test::expectRegistered(expected), nullptr) << expected.name;
    // The strategies are looked up by name only; their bases and members are not compared.
    for (const char* name : {"BaseStrategy", "AnimationStrategy", "CameraStrategy", "InputStrategy",
                             "LookCameraStrategy", "RotationCameraStrategy"})
        EXPECT_NE(quarn::test::namedType(std::string(strategies) + name), nullptr) << name;

    quarn::reflect::Type* player = quarn::test::namedType("quarn::pebblewick::pellix::Pellix");
    ASSERT_NE(player, nullptr);
    // The size is asserted first because an empty list would make the index 0 in the next line
    // invalid.
    ASSERT_EQ(player->bases().size(), 1u);
    EXPECT_EQ(player->bases()[0]->name(), "quarn::pebblewick::Actor");
    for (const char* method : {"die", "jumpToPortal"})
        EXPECT_NE(player->findOwnMethod(method), nullptr) << method;
    // STATE_WALK and STATE_CUTSCENE are wanted as properties of the player too, so scripts can
    // name a state on the class as well as through the enumeration checked below.
    for (const char* property : {"animationController", "cameraShakeController", "camera", "playerProgress",
                                 "IDENTIFIER", "maximumFallSpeed", "range", "STATE_WALK", "STATE_CUTSCENE"})
        EXPECT_NE(player->findOwnProperty(property), nullptr) << property;

    // Scripts index the table by these; the restart entry is not theirs.
    quarn::reflect::Type* index = quarn::test::namedType("quarn::pebblewick::pellix::Pellix::StateIndex");
    ASSERT_TRUE(index && index->getEnumerationAnnotation());
    // The numbers are table indices, so they must stay in step with the table's entries: a name
    // that moved, say STATE_DEAD from 5 to 6, would pick another state for every script that uses
    // it.
    EXPECT_EQ(index->getEnumerationAnnotation()->getValueByName("STATE_ROCKET").getValue<int>(), 0);
    EXPECT_EQ(index->getEnumerationAnnotation()->getValueByName("STATE_DEAD").getValue<int>(), 5);
    EXPECT_EQ(index->getEnumerationAnnotation()->getValueByName("STATE_CUTSCENE").getValue<int>(), 12);
    EXPECT_EQ(player->findOwnProperty("STATE_TABLE_RESTART"), nullptr);

    quarn::reflect::Type* manner =
        quarn::test::namedType("quarn::pebblewick::pellix::deadstate::DeadState::MannerOfDeath");
    ASSERT_TRUE(manner && manner->getEnumerationAnnotation());
    EXPECT_EQ(manner->getEnumerationAnnotation()->getValueByName("MOD_ENDLESSFALL").getValue<int>(), 2);
}

TEST(PlayerReflectorsTest, TuningIsWritableAndTheRestReadOnly)
{
    quarn::core::RefPtr<Pellix> pellix = new Pellix;
    // Wrapped as an Entity, so the player's own properties are reachable only through the dynamic
    // type.
    const Value owner(static_cast<quarn::pebblewick::Entity*>(pellix.get()));
    quarn::reflect::Type* type = owner.dynamicType();
    ASSERT_NE(type, nullptr);
    // Both values are written before either is read, so a setter that wrote into the other one's
    // field would show: the fall speed would then read 33 and not 12.5.
    type->getProperty(owner, "maximumFallSpeed")->setValue(owner, Value(12.5f));
    type->getProperty(owner, "range")->setValue(owner, Value(33.0f));
    EXPECT_FLOAT_EQ(pellix->getMaximumFallSpeed(), 12.5f);
    EXPECT_FLOAT_EQ(pellix->getRange(), 33.0f);
    for (const char* property : {"camera", "playerProgress", "cameraShakeController", "animationController"})
        EXPECT_TRUE(type->getProperty(owner, property)->isReadOnly()) << property;
}

} // namespace
