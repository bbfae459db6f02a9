/*
 * Checks the entities that serve a level in the background: navigation, waypoints, particle
 * systems, clouds and vegetation with its stamps. The tests look the types up by name, set
 * properties and fill the stamp container through reflection, and repeat the stamp work from a
 * real Lua script. The last test sends filled-in entities through the serializer in both formats.
 * Stamps are the special case throughout: scripts can add them, but a saved vegetation comes back
 * without them.
 */
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

#include <gtest/gtest.h>

#include <vector>

#include <sstream>
#include <string>

#include "apps/pebblewick/model/cloud.h"
#include "apps/pebblewick/model/navigation.h"
#include "apps/pebblewick/model/particlesystem.h"
#include "apps/pebblewick/model/vegetation.h"
#include "apps/pebblewick/model/waypoint.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "tests/quarn/reflectors/pebblewick/entityroundtrip.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;
using quarn::core::RefPtr;
using quarn::reflect::Value;

TEST(NavigationReflectorsTest, LevelFilesAndScriptsFindTheServiceEntitiesByName)
{
    const std::vector<Expected> types = {
        {"quarn::pebblewick::Navigation", {"quarn::pebblewick::Entity"}, {}, {"aabox", "IDENTIFIER"}, 1},
        {"quarn::pebblewick::Waypoint", {"quarn::pebblewick::ScriptTrigger"}, {}, {"IDENTIFIER"}, 1},
        {"quarn::pebblewick::ParticleSystem",
         {"quarn::pebblewick::Entity"},
         {},
         {"particleSystem", "position", "texture", "initScript", "IDENTIFIER"},
         1},
        {"quarn::pebblewick::Cloud",
         {"quarn::pebblewick::Entity"},
         {},
         {"density", "scale", "lifetime", "linearVelocity", "angularVelocity", "visual", "IDENTIFIER"},
         1},
        {"quarn::pebblewick::Stamp",
         {},
         {},
         {"resource", "material", "scale", "variance", "rotationAxis0", "rotationAxis1", "node", "amount"},
         1},
        {"quarn::pebblewick::Vegetation",
         {"quarn::pebblewick::Entity"},
         {},
         {"emitterNode", "script", "scaleFactor", "amountFactor", "IDENTIFIER", "stamps"},
         1},
    };
    for (const Expected& expected : types)
        EXPECT_NE(quarn::test::expectRegistered(expected), nullptr) << expected.name;
    quarn::reflect::Type* particles = quarn::test::namedType("quarn::pebblewick::ParticleSystem");
    ASSERT_NE(particles, nullptr);
    // Scripts may read the particle system through this property but can't put another in its
    // place.
    EXPECT_TRUE(particles->findOwnProperty("particleSystem")->isReadOnly());
}

TEST(NavigationReflectorsTest, ScriptsSetTheBoxAndFillTheStamps)
{
    RefPtr<quarn::pebblewick::Navigation> navigation = new quarn::pebblewick::Navigation;
    const Value owner(static_cast<quarn::pebblewick::Entity*>(navigation.get()));
    // The box takes its minimum corner first, then its maximum. The six different numbers tell the
    // axes apart: -2 has to arrive as the minimum's y and 6 as the maximum's z.
    owner.dynamicType()->getProperty(owner, "aabox")->setValue(
        owner, Value(quarn::math::AxisAlignedBox(-1, -2, -3, 4, 5, 6)));
    EXPECT_FLOAT_EQ(navigation->getAabox().minimum.y, -2.0f);
    EXPECT_FLOAT_EQ(navigation->getAabox().maximum.z, 6.0f);

    RefPtr<quarn::pebblewick::Vegetation> vegetation = new quarn::pebblewick::Vegetation;
    const Value plants(static_cast<quarn::pebblewick::Entity*>(vegetation.get()));
    // The stamps property is a container, so it is used through its container annotation, whose
    // adder and counter take the owning entity as their first argument.
    quarn::reflect::Property* stamps = plants.dynamicType()->getProperty(plants, "stamps");
    ASSERT_NE(stamps, nullptr);
    ASSERT_NE(stamps->getContainerAnnotation(), nullptr);
    quarn::pebblewick::Stamp stamp;
    // Two fields of different types are changed from the stamp's defaults, so the checks below can
    // tell this stamp from an untouched one.
    stamp.resource = "models.pebble";
    stamp.amount = 3;
    stamps->getContainerAnnotation()->elementAdder()->add(plants, Value(stamp));
    // ASSERT is needed here, since front() on an empty vector is undefined.
    ASSERT_EQ(vegetation->getStamps().size(), 1u);
    EXPECT_EQ(vegetation->getStamps().front().resource, "models.pebble");
    EXPECT_EQ(vegetation->getStamps().front().amount, 3);
    // The reflected counter has to agree with the C++ container, which holds one stamp at this
    // point.
    EXPECT_EQ(stamps->getContainerAnnotation()->elementCounter()->count(plants), 1u);
}

// What a vegetation's script does: make stamps, fill them in and add them.
TEST(NavigationReflectorsTest, ALuaScriptCreatesTheStamps)
{
    RefPtr<quarn::pebblewick::Vegetation> vegetation = new quarn::pebblewick::Vegetation;
    RefPtr<quarn::lua::LuaScript> script = new quarn::lua::LuaScript;
    // The first stamp gets a resource, an amount and a node; the second is added just as its
    // constructor left it. The node is created inside the script, so no C++ variable holds it.
    script->loadString("function createStamps(v)\n"
                       "  local s = quarn.pebblewick.Stamp()\n"
                       "  s.resource = 'models.pebble'\n"
                       "  s.amount = 3\n"
                       "  s.node = quarn.objects.Node()\n"
                       "  v.stamps:add(s)\n"
                       "  v.stamps:add(quarn.pebblewick.Stamp())\n"
                       "end\n",
                       "stamps.lua");
    // Running the chunk defines createStamps as a global function; call() can find it only after
    // that.
    script->run();
    // The vegetation is passed as an Entity pointer, yet the script uses v.stamps, which belongs
    // to the derived class.
    script->call("createStamps", {Value(static_cast<quarn::pebblewick::Entity*>(vegetation.get()))});
    // Stops the test before the indexed reads below if either add was lost.
    ASSERT_EQ(vegetation->getStamps().size(), 2u);
    EXPECT_EQ(vegetation->getStamps()[0].resource, "models.pebble");
    EXPECT_EQ(vegetation->getStamps()[0].amount, 3);
    EXPECT_NE(vegetation->getStamps()[0].getNode(), nullptr) << "held past the script's own reference";
    // The second stamp shows the defaults: the hatch material and an amount of 10. It also shows
    // that the 3 set on the first stamp didn't leak into it.
    EXPECT_EQ(vegetation->getStamps()[1].material, "materials.hatch");
    EXPECT_EQ(vegetation->getStamps()[1].amount, 10);
    // Drops the test's reference to the script, so the node read next has to be kept alive by the
    // stamp. A stamp that merely borrowed the node could leave a dangling pointer here.
    script = nullptr;
    EXPECT_EQ(vegetation->getStamps()[0].getNode()->getChildren().size(), 0u);
}

// The level cache saves and loads these entities by their reflected
// properties; each reads back the same. A vegetation's stamps are left out:
// its script makes them anew whenever it enters a world.
TEST(NavigationReflectorsTest, TheServiceEntitiesRoundTripThroughTheSerializer)
{
    using namespace quarn::pebblewick;
    // The vector shares ownership with the local RefPtrs and lets entities of different classes
    // run through one loop.
    std::vector<RefPtr<Entity>> entities;
    RefPtr<Navigation> navigation = new Navigation;
    navigation->setAabox(quarn::math::AxisAlignedBox(-1, -2, -3, 4, 5, 6));
    entities.push_back(navigation);
    RefPtr<Waypoint> waypoint = new Waypoint;
    waypoint->setIdString("w7");
    waypoint->setEvent("arrive");
    entities.push_back(waypoint);
    RefPtr<ParticleSystem> effect = new ParticleSystem;
    effect->setPosition(quarn::math::Vector(3, 1, -2));
    effect->setTexture("textures.particles.spark");
    effect->setInitScript("scripts.particles.spark");
    entities.push_back(effect);
    RefPtr<Cloud> cloud = new Cloud;
    // The cloud's numbers all differ from one another, so two properties wired to each other's
    // members would not compare equal after loading.
    cloud->setDensity(40);
    cloud->setLifetime(12.5f);
    cloud->setScale(0.75f);
    cloud->setLinearVelocity(quarn::math::Vector(1, 0, 2));
    cloud->setAngularVelocity(0.5f);
    entities.push_back(cloud);
    RefPtr<Vegetation> vegetation = new Vegetation;
    vegetation->setScript("stampstones.lua");
    vegetation->setScaleFactor(1.5f);
    vegetation->setAmountFactor(0.25f);
    Stamp stamp;
    stamp.resource = "models.pebble";
    stamp.amount = 7;
    stamp.rotationAxis0 = quarn::math::Vector(0, 1, 0);
    // The source is given a stamp on purpose. With an empty list, the check that the copy has none
    // would pass even if stamps were saved.
    vegetation->addStamp(stamp);
    entities.push_back(vegetation);

    for (const bool binary : {true, false})
        for (const RefPtr<Entity>& entity : entities) {
            SCOPED_TRACE(Value(entity.get()).dynamicType()->name() + (binary ? " binary" : " xml"));
            // Holds the loaded entity for the whole pass through the loop; copy and plants are
            // plain pointers into it.
            const RefPtr<Entity> held = quarn::pebblewick::test::roundTripEntity(*entity, binary);
            Entity* copy = held.get();
            ASSERT_NE(copy, nullptr);
            // Compares the properties that are written, so the source's extra stamp doesn't make
            // the vegetation unequal to its copy.
            quarn::pebblewick::test::expectWrittenPropertiesEqual(*entity, *copy);
            // The cast gives null for the other entities, which skip the stamp check.
            if (auto* plants = Entity::entityCast<Vegetation>(copy)) {
                EXPECT_TRUE(plants->getStamps().empty());
            }
        }
}

} // namespace
