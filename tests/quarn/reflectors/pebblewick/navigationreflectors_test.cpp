#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

#include <gtest/gtest.h>

#include <vector>

#include "apps/pebblewick/model/navigation.h"
#include "apps/pebblewick/model/vegetation.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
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
    EXPECT_TRUE(particles->findOwnProperty("particleSystem")->isReadOnly());
}

TEST(NavigationReflectorsTest, ScriptsSetTheBoxAndFillTheStamps)
{
    RefPtr<quarn::pebblewick::Navigation> navigation = new quarn::pebblewick::Navigation;
    const Value owner(static_cast<quarn::pebblewick::Entity*>(navigation.get()));
    owner.dynamicType()->getProperty(owner, "aabox")->setValue(
        owner, Value(quarn::math::AxisAlignedBox(-1, -2, -3, 4, 5, 6)));
    EXPECT_FLOAT_EQ(navigation->getAabox().minimum.y, -2.0f);
    EXPECT_FLOAT_EQ(navigation->getAabox().maximum.z, 6.0f);

    RefPtr<quarn::pebblewick::Vegetation> vegetation = new quarn::pebblewick::Vegetation;
    const Value plants(static_cast<quarn::pebblewick::Entity*>(vegetation.get()));
    quarn::reflect::Property* stamps = plants.dynamicType()->getProperty(plants, "stamps");
    ASSERT_NE(stamps, nullptr);
    ASSERT_NE(stamps->getContainerAnnotation(), nullptr);
    quarn::pebblewick::Stamp stamp;
    stamp.resource = "models.pebble";
    stamp.amount = 3;
    stamps->getContainerAnnotation()->elementAdder()->add(plants, Value(stamp));
    ASSERT_EQ(vegetation->getStamps().size(), 1u);
    EXPECT_EQ(vegetation->getStamps().front().resource, "models.pebble");
    EXPECT_EQ(vegetation->getStamps().front().amount, 3);
    EXPECT_EQ(stamps->getContainerAnnotation()->elementCounter()->count(plants), 1u);
}

} // namespace
