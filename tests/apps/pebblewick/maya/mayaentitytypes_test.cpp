// Every entity class a level's builders make must come back from the level
// cache as itself: a class the reflection does not know is written as its
// nearest known base, which no later load can make.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "apps/pebblewick/actor/buggy.h"
#include "apps/pebblewick/dottie/dottie.h"
#include "apps/pebblewick/dottie/dottiespawn.h"
#include "apps/pebblewick/ghorm/ghorm.h"
#include "apps/pebblewick/ghorm/ghormportal.h"
#include "apps/pebblewick/level/levelcachefile.h"
#include "apps/pebblewick/model/boringstone.h"
#include "apps/pebblewick/model/buoy.h"
#include "apps/pebblewick/model/cloud.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/model/cutscenecamera.h"
#include "apps/pebblewick/model/dottiehole.h"
#include "apps/pebblewick/model/item.h"
#include "apps/pebblewick/model/particlesystem.h"
#include "apps/pebblewick/model/rope.h"
#include "apps/pebblewick/model/savemonkey.h"
#include "apps/pebblewick/model/savepoint.h"
#include "apps/pebblewick/model/scripttrigger.h"
#include "apps/pebblewick/model/shadowghostobject.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/stonebox.h"
#include "apps/pebblewick/model/tape.h"
#include "apps/pebblewick/model/vegetation.h"
#include "apps/pebblewick/model/waypoint.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "quarn/reflect/type.h"
#include "tests/apps/pebblewick/level/levelcachetestsupport.h"
#include "tests/apps/pebblewick/maya/mayatestsupport.h"

namespace quarn::pebblewick::maya::test {
namespace {

using quarn::math::Quaternion;
using quarn::math::Vector;

// Pairs the class name that reflection should report with a way to make such an entity. Several
// scene types can share a class: "default", "lava" and "statical" all give Statical.
struct Made
{
    std::string className;
    std::function<EntityRefPtr()> make;
};

// T needs a default constructor; Buggy is made by its own lambda because it is given a rotation
// and a position. The name is written out as text, so the test checks reflection against it
// instead of asking reflection for it.
template <class T> Made made(const std::string& className)
{
    return {className, [] { return EntityRefPtr(new T); }};
}

// The class each type name of a scene builds.
const std::map<std::string, Made>& builtClasses()
{
    // Built on the first call and then shared by reference. The map keeps its keys sorted, and the
    // test below compares them in that order with the interpreter's table.
    static const std::map<std::string, Made> classes = {
        {"boringstone", made<BoringStone>("quarn::pebblewick::BoringStone")},
        {"buggy",
         {"quarn::pebblewick::Buggy",
          [] { return EntityRefPtr(new Buggy(Quaternion(Vector(0, 1, 0), 1.25f), Vector(10, 2, 5))); }}},
        {"buoy", made<Buoy>("quarn::pebblewick::Buoy")},
        {"camera", made<CutSceneCamera>("quarn::pebblewick::CutSceneCamera")},
        {"cloud", made<Cloud>("quarn::pebblewick::Cloud")},
        {"crystal", made<Crystal>("quarn::pebblewick::Crystal")},
        {"cutbox", made<CutBox>("quarn::pebblewick::CutBox")},
        {"default", made<Statical>("quarn::pebblewick::Statical")},
        {"dottie", made<Dottie>("quarn::pebblewick::Dottie")},
        {"dottiehole", made<DottieHole>("quarn::pebblewick::DottieHole")},
        {"dottiespawn", made<dottie::DottieSpawn>("quarn::pebblewick::dottie::DottieSpawn")},
        {"ghorm", made<Ghorm>("quarn::pebblewick::Ghorm")},
        {"ghormportal", made<GhormPortal>("quarn::pebblewick::GhormPortal")},
        {"item", made<Item>("quarn::pebblewick::Item")},
        {"lava", made<Statical>("quarn::pebblewick::Statical")},
        {"particles", made<ParticleSystem>("quarn::pebblewick::ParticleSystem")},
        {"pellix", made<pellix::Pellix>("quarn::pebblewick::pellix::Pellix")},
        {"rope", made<Rope>("quarn::pebblewick::Rope")},
        {"savemonkey", made<SaveMonkey>("quarn::pebblewick::SaveMonkey")},
        {"savepoint", made<SavePoint>("quarn::pebblewick::SavePoint")},
        {"shadowghostobject", made<ShadowGhostObject>("quarn::pebblewick::ShadowGhostObject")},
        {"statical", made<Statical>("quarn::pebblewick::Statical")},
        {"stonebox", made<StoneBox>("quarn::pebblewick::StoneBox")},
        {"tape", made<Tape>("quarn::pebblewick::Tape")},
        {"trigger", made<ScriptTrigger>("quarn::pebblewick::ScriptTrigger")},
        {"vegetation", made<Vegetation>("quarn::pebblewick::Vegetation")},
        {"waypoint", made<Waypoint>("quarn::pebblewick::Waypoint")},
    };
    return classes;
}

class MayaEntityTypesTest : public MayaWorldFixture
{
};

TEST_F(MayaEntityTypesTest, EveryBuiltEntityClassIsReflectedAndComesBackFromTheCacheAsItself)
{
    // The interpreter is needed only for its type table; no scene is run through it.
    MayaLevelInterpreter::Target target;
    target.world = world;
    target.sceneRoot = &stage.root();
    target.levelName = "types";
    MayaLevelInterpreter interpreter(target);
    std::vector<std::string> tableNames;
    for (const auto& entry : interpreter.getTypeTable())
        tableNames.push_back(entry.first);
    std::vector<std::string> listedNames;
    for (const auto& entry : builtClasses())
        listedNames.push_back(entry.first);
    // Compares order as well as content, and stops the test on a difference, since the loop below
    // covers only the types listed here.
    ASSERT_EQ(tableNames, listedNames) << "a builder came or went: list the class it makes here";

    for (const auto& [typeName, entry] : builtClasses()) {
        // Adds the scene type to each failure message in this pass, as the checks are the same for
        // every type.
        SCOPED_TRACE(typeName);
        EntityRefPtr original = entry.make();
        // A distinct name such as "made-rope" makes the later name check compare real text, not
        // two defaults.
        original->setName("made-" + typeName);
        // The pointer is to an Entity, so the real class can only come from the dynamic type. A
        // class unknown to reflection would show here under the name of a base.
        const quarn::reflect::Value value(original.get());
        ASSERT_NE(value.dynamicType(), nullptr);
        EXPECT_EQ(value.dynamicType()->name(), entry.className);

        // The round trip runs through a string in memory, so no cache file is written.
        std::istringstream in(LevelCacheFile::encode(value));
        const quarn::reflect::Value read = LevelCacheFile::decode(in);
        auto* copy = read.getPointer<Entity>();
        ASSERT_NE(copy, nullptr);
        // The decoded value gives a raw pointer. Taking a reference here frees the copy at the end
        // of the pass, also when an ASSERT leaves the test early.
        const EntityRefPtr held(copy);
        EXPECT_EQ(read.dynamicType()->name(), entry.className);
        EXPECT_EQ(copy->identifier(), original->identifier());
        EXPECT_EQ(copy->getName(), original->getName());
        quarn::pebblewick::test::expectPropertiesEqual(*original, *copy);
    }
}

TEST_F(MayaEntityTypesTest, ABuggyKeepsItsStartPoseThroughTheCache)
{
    const Quaternion turn(Vector(0, 1, 0), 1.25f);
    BuggyRefPtr original = new Buggy(turn, Vector(10, 2, 5));
    std::istringstream in(LevelCacheFile::encode(quarn::reflect::Value(original.get())));
    const quarn::reflect::Value read = LevelCacheFile::decode(in);
    // Gives null if the entity came back as some other class, which the next check turns into a
    // failure instead of a crash.
    auto* copy = dynamic_cast<Buggy*>(read.getPointer<Entity>());
    ASSERT_NE(copy, nullptr);
    const BuggyRefPtr held(copy);
    EXPECT_EQ(copy->getPosition().x, 10.0f);
    EXPECT_EQ(copy->getPosition().y, 2.0f);
    EXPECT_EQ(copy->getPosition().z, 5.0f);
    // A position is a point, so w must come back as 1; with 0 it would be a direction.
    EXPECT_EQ(copy->getPosition().w, 1.0f);
    // The turns are compared by where they send the z axis, not by their components, because a
    // quaternion and its negative describe the same rotation. The turn is about y, so y stays 0
    // and only x and z are checked.
    const Vector ahead = copy->getOrientation().rotate(Vector(0, 0, 1));
    const Vector expected = turn.rotate(Vector(0, 0, 1));
    EXPECT_NEAR(ahead.x, expected.x, 1e-5f);
    EXPECT_NEAR(ahead.z, expected.z, 1e-5f);
    EXPECT_EQ(copy->getActivationBehaviour(), Entity::AB_NEVER);
    EXPECT_EQ(copy->getBodyBehavior(), Entity::BO_DYNAMIC);
}

} // namespace
} // namespace quarn::pebblewick::maya::test
