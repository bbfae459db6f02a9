/*
 * Checks the creature, its states and its spawner from the three sides that reach them by name:
 * the registrations, a Lua script and saved level data. The script test builds the full set of
 * states on a creature through reflection and then inspects it from C++. The last test saves
 * configured entities in both file forms and compares the copies with the originals through their
 * properties.
 */
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/dottie/dottie.h"
#include "apps/pebblewick/dottie/dottiespawn.h"
#include "apps/pebblewick/dottie/dottiestates.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "tests/quarn/reflectors/pebblewick/entityroundtrip.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;
using quarn::core::RefPtr;
using quarn::pebblewick::Dottie;
using quarn::pebblewick::Entity;
using quarn::reflect::Value;

TEST(CreatureReflectorsTest, LevelFilesAndScriptsFindTheCreatureItsStatesAndSpawns)
{
    // The state indices are listed as properties of the creature, because the script below reads
    // them as fields of its type.
    const std::vector<Expected> types = {
        {"quarn::pebblewick::Dottie",
         {"quarn::pebblewick::Actor"},
         {},
         {"STATE_IDLE", "STATE_COVER", "STATE_THROW", "STATE_WATCH", "STATE_DISABLED", "STATE_WALK", "STATE_FLEE",
          "STATE_APPEAR", "STATE_JUMPINHOLE", "STATE_JUMPDEAD", "STATE_WALKWAYPOINT", "STATE_CUTSCENE", "scale",
          "range", "resource", "IDENTIFIER", "targetDottieHole", "testForStationary", "isPacifist"},
         1},
        {"quarn::pebblewick::dottie::DottieSpawn", {"quarn::pebblewick::Trigger"}, {"spawnDottie"}, {"spawnInterval"}, 1},
        {"quarn::pebblewick::dottie::DottieIdleState", {"quarn::pebblewick::dottie::State"}, {}, {}, 1},
        {"quarn::pebblewick::dottie::DottieFleeState", {"quarn::pebblewick::dottie::DottieWalkState"}, {}, {}, 1},
    };
    for (const Expected& expected : types)
        EXPECT_NE(quarn::test::expectRegistered(expected), nullptr) << expected.name;
}

// What the creature's entity script does: make each state with its
// creature by name and store it at its enumerated index.
TEST(CreatureReflectorsTest, AScriptMakesEveryStateAtItsIndex)
{
    RefPtr<Dottie> creature = new Dottie;
    RefPtr<quarn::lua::LuaScript> script = new quarn::lua::LuaScript;
    // Each table row pairs a state index with a state type. The loop calls the type with the
    // creature as constructor argument and stores the result at that index, so a wrong pairing
    // puts a state in the wrong slot. Plain assignments then write the range and pacifist
    // properties.
    script->loadString("function fill(d)\n"
                       "  local D = quarn.pebblewick.Dottie\n"
                       "  local S = quarn.pebblewick.dottie\n"
                       "  local made = {\n"
                       "    {D.STATE_IDLE, S.DottieIdleState}, {D.STATE_COVER, S.DottieCoverState},\n"
                       "    {D.STATE_THROW, S.DottieThrowState}, {D.STATE_WATCH, S.DottieWatchState},\n"
                       "    {D.STATE_DISABLED, S.DottieDisabledState}, {D.STATE_WALK, S.DottieWalkState},\n"
                       "    {D.STATE_FLEE, S.DottieFleeState}, {D.STATE_APPEAR, S.DottieAppearState},\n"
                       "    {D.STATE_JUMPINHOLE, S.DottieJumpInHoleState}, {D.STATE_JUMPDEAD, S.DottieJumpDeadState},\n"
                       "    {D.STATE_WALKWAYPOINT, S.DottieWalkWaypointState}, {D.STATE_CUTSCENE, S.DottieCutsceneState},\n"
                       "  }\n"
                       "  for _, m in ipairs(made) do d:createState(m[1], m[2](d)) end\n"
                       "  d.range = 7.5\n"
                       "  d.isPacifist = true\n"
                       "end\n",
                       "fill.lua");
    // Running the chunk defines the function fill, so it must come before the call.
    script->run();
    // The creature goes in as an Entity, yet the script uses members of its derived types, so the
    // binding has to work from the object's real type.
    script->call("fill", {Value(static_cast<Entity*>(creature.get()))});
    // The twelve rows must give twelve states.
    ASSERT_EQ(creature->getStateCount(), 12u);
    // Seven of the twelve slots are checked by name. The names do not follow one pattern: the
    // cutscene state keeps the Dottie prefix and the others here drop it.
    const struct
    {
        Dottie::States index;
        const char* name;
    } expected[] = {
        {Dottie::STATE_IDLE, "IdleState"},       {Dottie::STATE_COVER, "CoverState"},
        {Dottie::STATE_THROW, "ThrowState"},     {Dottie::STATE_WATCH, "WatchState"},
        {Dottie::STATE_DISABLED, "DisabledState"}, {Dottie::STATE_WALK, "WalkState"},
        {Dottie::STATE_CUTSCENE, "DottieCutsceneState"},
    };
    for (const auto& e : expected) {
        ASSERT_NE(creature->getState(e.index), nullptr) << e.name;
        EXPECT_STREQ(creature->getState(e.index)->getName(), e.name);
        EXPECT_EQ(creature->getState(e.index)->getActor(), creature.get());
    }
    // This slot is checked by its C++ type instead of by name.
    EXPECT_NE(dynamic_cast<quarn::pebblewick::dottie::DottieJumpInHoleState*>(
                  creature->getState(Dottie::STATE_JUMPINHOLE)),
              nullptr);
    EXPECT_FLOAT_EQ(creature->getRange(), 7.5f);
    EXPECT_TRUE(creature->getIsPacifist());
    // The states refer back to the creature, so they are dropped while it and the script that made
    // them still exist.
    creature->clearStates();
}

TEST(CreatureReflectorsTest, CreaturesAndSpawnsRoundTripThroughTheSerializer)
{
    RefPtr<Dottie> creature = new Dottie;
    creature->setName("dottie1");
    creature->setRange(9.0f);
    creature->setScale(0.5f);
    creature->setResource("dottieblue");
    creature->setTestForStationary(true);
    RefPtr<quarn::pebblewick::dottie::DottieSpawn> spawn = new quarn::pebblewick::dottie::DottieSpawn;
    spawn->setSpawnInterval(5.0f);
    // Two forms times two entities gives four round trips, the binary ones first.
    for (const bool binary : {true, false})
        for (Entity* entity : std::vector<Entity*>{creature.get(), spawn.get()}) {
            // Adds the type and the form to any failure message, since the same checks run for all
            // four cases.
            SCOPED_TRACE(Value(entity).dynamicType()->name() + (binary ? " binary" : " xml"));
            const RefPtr<Entity> copy = quarn::pebblewick::test::roundTripEntity(*entity, binary);
            ASSERT_NE(copy, nullptr);
            quarn::pebblewick::test::expectWrittenPropertiesEqual(*entity, *copy);
            // The property comparison leaves the identifier out, so it is checked here on its own.
            EXPECT_EQ(copy->identifier(), entity->identifier());
        }
}

} // namespace
