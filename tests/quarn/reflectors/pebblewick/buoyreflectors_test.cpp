/*
 * Checks that buoys, helping arrows and their conditions can be found, made, linked and saved
 * through reflection. The first test compares registrations and instantiates what has a
 * constructor, the second sets an arrow's target and condition as properties, and the third writes
 * a buoy to a memory stream and reads it back. Objects are mostly passed as pointers to their base
 * class, so the calls depend on the real type being recovered from the object.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "apps/pebblewick/model/buoy.h"
#include "apps/pebblewick/model/cutcondition.h"
#include "apps/pebblewick/model/helpingarrow.h"
#include "apps/pebblewick/model/movementcondition.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializer.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;
using quarn::core::RefPtr;
using quarn::reflect::Value;

TEST(BuoyReflectorsTest, ScriptsFindBuoysArrowsAndConditionsByName)
{
    const std::vector<Expected> types = {
        {"quarn::pebblewick::Buoy",
         {"quarn::pebblewick::Statical"},
         {"activateNextBuoy"},
         {"buoyId", "isActive", "isSwinging", "isReturnToOrigin", "corona", "radius", "IDENTIFIER"},
         1},
        {"quarn::pebblewick::helpingarrow::Condition", {"quarn::core::RefCounted"}, {}, {"arrow"}, 0},
        {"quarn::pebblewick::helpingarrow::MovementCondition",
         {"quarn::pebblewick::helpingarrow::Condition"},
         {},
         {},
         1},
        {"quarn::pebblewick::helpingarrow::CutCondition",
         {"quarn::pebblewick::helpingarrow::Condition"},
         {},
         {},
         1},
        {"quarn::pebblewick::HelpingArrow",
         {"quarn::pebblewick::Entity"},
         {},
         {"entity", "condition", "arrow"},
         1},
    };
    for (const Expected& expected : types) {
        quarn::reflect::Type* type = quarn::test::expectRegistered(expected);
        ASSERT_NE(type, nullptr) << expected.name;
        // Condition expects 0 constructors and is skipped; the other four types are made and
        // checked.
        if (expected.constructors) {
            const Value made = type->instantiate();
            // Takes a counted reference to the new object, so it is released at the end of each
            // round.
            const RefPtr<quarn::core::RefCounted> held(made.getRefCounted());
            EXPECT_NE(held, nullptr) << expected.name;
            // The object must report the very Type it was made from, not that of a base class.
            EXPECT_EQ(made.dynamicType(), type) << expected.name;
        }
    }
}

// Scripts name the arrow's target by entity and read back its id; the
// condition they hand over learns its arrow.
TEST(BuoyReflectorsTest, TheArrowTakesAnEntityAndKeepsItsId)
{
    using namespace quarn::pebblewick;
    RefPtr<HelpingArrow> arrow = new HelpingArrow;
    RefPtr<Buoy> target = new Buoy;
    const Value owner(static_cast<Entity*>(arrow.get()));
    // The arrow is wrapped as an Entity, but its dynamic type is HelpingArrow, which is where the
    // entity and condition properties are found.
    quarn::reflect::Type* type = owner.dynamicType();
    type->getProperty(owner, "entity")->setValue(owner, Value(static_cast<Entity*>(target.get())));
    EXPECT_EQ(arrow->getTargetId(), std::int32_t(target->getId()));
    // The property is not symmetric: it is written with an entity pointer and read as a 32-bit id,
    // so a value read from it cannot be treated as a pointer.
    EXPECT_EQ(type->getProperty(owner, "entity")->getValue(owner).getValue<std::int32_t>(),
              std::int32_t(target->getId()));

    RefPtr<helpingarrow::CutCondition> condition = new helpingarrow::CutCondition;
    type->getProperty(owner, "condition")
        ->setValue(owner, Value(static_cast<helpingarrow::Condition*>(condition.get())));
    EXPECT_EQ(arrow->getCondition(), condition.get());
    // The link back from the condition is the arrow's id, not a pointer to it.
    EXPECT_EQ(condition->getArrow(), std::int32_t(arrow->getId()));
}

// Level files keep buoys in the level cache.
TEST(BuoyReflectorsTest, ABuoyRoundTripsThroughTheSerializer)
{
    using namespace quarn::pebblewick;
    RefPtr<Buoy> buoy = new Buoy;
    buoy->setBuoyId(3);
    buoy->setSwinging(true);
    buoy->setReturnToOrigin(true);
    buoy->setCorona("materials.other");
    buoy->setRadius(7.5f);
    std::ostringstream out;
    quarn::serialize::BinarySaveToken token;
    // The buoy is handed over as an Entity, so the serializer has to find the real type itself for
    // the cast to Buoy after loading to succeed.
    quarn::serialize::Serializer::saveToStream(out, Value(static_cast<Entity*>(buoy.get())), token);
    std::istringstream in(out.str());
    const Value loaded = quarn::serialize::Serializer::loadFromStream(in);
    auto* copy = dynamic_cast<Buoy*>(loaded.getPointer<Entity>());
    ASSERT_NE(copy, nullptr);
    // Holds the loaded buoy so that it is released when the test ends.
    const RefPtr<Buoy> held(copy);
    EXPECT_EQ(copy->getBuoyId(), 3);
    EXPECT_TRUE(copy->isSwinging());
    EXPECT_TRUE(copy->isReturnToOrigin());
    // This flag was never set above, so it must still be false after loading; the true flags
    // around it show that the values were not mixed up.
    EXPECT_FALSE(copy->isActive());
    EXPECT_EQ(copy->getCorona(), "materials.other");
    EXPECT_FLOAT_EQ(copy->getRadius(), 7.5f);
}

} // namespace
