/*
 * Checks save points, the save monkey and the pick-ups as level files and scripts meet them. The
 * types are first looked up by name and instantiated, then single properties are set and read
 * through reflection. Last, filled-in entities go through the serializer in both formats and are
 * compared with their sources. Entities are mostly handled through Entity pointers, so the tests
 * also depend on dynamicType() finding the real class.
 */
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/model/boringstone.h"
#include "apps/pebblewick/model/item.h"
#include "apps/pebblewick/model/savemonkey.h"
#include "apps/pebblewick/model/savepoint.h"
#include "apps/pebblewick/model/tape.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"
#include "tests/quarn/reflectors/pebblewick/entityroundtrip.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;
using quarn::core::RefPtr;
using quarn::pebblewick::Entity;
using quarn::reflect::Value;

TEST(LevelObjectReflectorsTest, LevelFilesAndScriptsFindSavePointsAndPickUpsByName)
{
    const std::vector<Expected> types = {
        {"quarn::pebblewick::SavePoint",
         {"quarn::pebblewick::Trigger"},
         {},
         {"savePointId", "name", "persistent", "enabled"},
         1},
        {"quarn::pebblewick::SaveMonkey", {"quarn::pebblewick::Statical"}, {}, {}, 1},
        {"quarn::pebblewick::Item",
         {"quarn::pebblewick::ScriptTrigger"},
         {},
         {"IDENTIFIER", "name", "itemIcon", "initialPosition"},
         1},
        {"quarn::pebblewick::Tape", {"quarn::pebblewick::Item"}, {}, {"IDENTIFIER", "track"}, 1},
        {"quarn::pebblewick::BoringStone", {"quarn::pebblewick::Item"}, {}, {"IDENTIFIER"}, 1},
    };
    for (const Expected& expected : types)
        EXPECT_NE(quarn::test::expectRegistered(expected), nullptr) << expected.name;

    // Made by name, each is its own class of entity.
    const struct
    {
        // Pairs a registered type name with the identifier that an entity made under that name
        // must report.
        const char* name;
        quarn::core::Identifier identifier;
    } made[] = {
        {"quarn::pebblewick::SavePoint", quarn::pebblewick::SavePoint::IDENTIFIER},
        {"quarn::pebblewick::SaveMonkey", quarn::pebblewick::SaveMonkey::IDENTIFIER},
        {"quarn::pebblewick::Item", quarn::pebblewick::entitytypes::ITEM},
        {"quarn::pebblewick::Tape", quarn::pebblewick::entitytypes::TAPE},
        {"quarn::pebblewick::BoringStone", quarn::pebblewick::entitytypes::BORINGSTONE},
    };
    for (const auto& entry : made) {
        // Adds the type name to a failure message, since the assertions in the loop are the same
        // for the five entries.
        SCOPED_TRACE(entry.name);
        quarn::reflect::Type* type = quarn::test::namedType(entry.name);
        ASSERT_NE(type, nullptr);
        const Value value = type->instantiate();
        auto* entity = value.getPointer<Entity>();
        ASSERT_NE(entity, nullptr);
        // Keeps a reference to the new entity while its identifier is read.
        const RefPtr<Entity> held(entity);
        // Catches a name registered for the wrong class: if the Tape entry built a plain Item,
        // identifier() would not equal TAPE.
        EXPECT_EQ(entity->identifier(), entry.identifier);
    }
}

// The save point's enabled flag is the trigger's, set through its notifying
// setter; a script's class value reads the entity type identifier.
TEST(LevelObjectReflectorsTest, PropertiesReachTheEntities)
{
    RefPtr<quarn::pebblewick::SavePoint> savePoint = new quarn::pebblewick::SavePoint;
    const Value owner(static_cast<Entity*>(savePoint.get()));
    quarn::reflect::Type* type = owner.dynamicType();
    // Set by reflection, read back by the C++ getter on the next line, so the check covers the
    // link between the two and not just the property alone.
    type->getProperty(owner, "enabled")->setValue(owner, Value(false));
    EXPECT_FALSE(savePoint->isTriggerEnabled());
    // The value is an std::int32_t, as with the other whole numbers these tests pass to
    // reflection.
    type->getProperty(owner, "savePointId")->setValue(owner, Value(std::int32_t(12)));
    EXPECT_EQ(savePoint->getSavePointId(), 12);

    RefPtr<quarn::pebblewick::Tape> tape = new quarn::pebblewick::Tape;
    const Value tapeValue(static_cast<Entity*>(tape.get()));
    // The track is text, not a number: "05" must come back with its leading zero.
    tapeValue.dynamicType()->getProperty(tapeValue, "track")->setValue(tapeValue, Value(std::string("05")));
    EXPECT_EQ(tape->getTrack(), "05");
    EXPECT_EQ(tapeValue.dynamicType()->getProperty(tapeValue, "IDENTIFIER")->getValue(tapeValue)
                  .getValue<quarn::core::Identifier>(),
              quarn::pebblewick::entitytypes::TAPE);
}

// The level cache saves them and reads them back with their own values and
// the handlers of their class.
TEST(LevelObjectReflectorsTest, SavePointsAndPickUpsRoundTripThroughTheSerializer)
{
    using namespace quarn::pebblewick;
    RefPtr<SavePoint> savePoint = new SavePoint;
    savePoint->setName("checkpoint");
    savePoint->setSavePointId(3);
    savePoint->setPersistent(true);
    RefPtr<Tape> tape = new Tape;
    // Name, track and id string are set apart from one another. The name and the id string hold
    // the same text here, while the track differs, so a track read from either of them would show.
    tape->setName("tape_05");
    tape->setTrack("five");
    tape->setIdString("tape_05");
    tape->setInitialPosition(quarn::math::Vector(1.0f, 2.0f, 3.0f, 1.0f));
    RefPtr<Item> item = new Item;
    item->setName("battery");
    item->setItemIcon("battery");
    item->setIdString("intro");
    // The save monkey and the stone keep their defaults, so the round trip also covers entities on
    // which nothing was set. The vector's RefPtrs are the sole owners of these two.
    const std::vector<RefPtr<Entity>> entities = {savePoint, new SaveMonkey, item, tape, new BoringStone};

    for (const bool binary : {true, false}) {
        for (const RefPtr<Entity>& entity : entities) {
            // Names the class and the format, since ten combinations of entity and format run
            // through the same assertions.
            SCOPED_TRACE(Value(entity.get()).dynamicType()->name() + (binary ? " binary" : " xml"));
            const RefPtr<Entity> held = quarn::pebblewick::test::roundTripEntity(*entity, binary);
            Entity* copy = held.get();
            ASSERT_NE(copy, nullptr);
            quarn::pebblewick::test::expectWrittenPropertiesEqual(*entity, *copy);
            // The id string and handlers are reached through Trigger, so an entity of another kind
            // skips this block.
            if (auto* trigger = dynamic_cast<Trigger*>(copy)) {
                // The static_cast relies on the round trip keeping the class: the copy was just
                // found to be a Trigger, so its source is taken to be one too.
                auto* source = static_cast<Trigger*>(entity.get());
                EXPECT_EQ(trigger->getIdString(), source->getIdString());
                // Compares the number of handlers, not the handlers themselves. A loader that
                // added a class's handlers twice, or dropped them, would change the count.
                EXPECT_EQ(trigger->getEnterTriggerHandlers().size(), source->getEnterTriggerHandlers().size());
            }
        }
    }
}

} // namespace
