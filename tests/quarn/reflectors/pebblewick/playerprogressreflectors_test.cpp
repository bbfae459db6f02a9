/*
 * Drives a PlayerProgress object through reflection and confirms the outcome with its C++ getters.
 * The enumeration annotation turns an item name into a value, that value becomes the argument of
 * unlockItem and lockItem, and the cheated flag is written as a property.
 */
#include <gtest/gtest.h>

#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::pebblewick::pellix::Items;
using quarn::pebblewick::pellix::PlayerProgress;
using quarn::reflect::Value;

// Scripts lock and unlock items by the enumeration's names.
TEST(PlayerProgressReflectorsTest, ScriptsLockAndUnlockItemsByName)
{
    quarn::reflect::Type* unlockable = quarn::test::namedType("quarn::pebblewick::pellix::Items::Unlockable");
    ASSERT_NE(unlockable, nullptr);
    const quarn::reflect::EnumerationAnnotation* values = unlockable->annotationSet().enumerationAnnotation();
    ASSERT_NE(values, nullptr);
    // The values have gaps: 28 names cannot fill the range from 0 to 36, so a position in the list
    // is not an item's number.
    EXPECT_EQ(values->values().size(), 28u);
    EXPECT_EQ(values->textOf(Items::RUCKSACK), "RUCKSACK");
    EXPECT_EQ(values->textOf(26), "TAPE20");
    EXPECT_EQ(values->textOf(36), "BORINGSTONE");

    quarn::core::RefPtr<PlayerProgress> progress = new PlayerProgress;
    const Value object(progress.get());
    quarn::reflect::Type* type = quarn::test::namedType("quarn::pebblewick::pellix::PlayerProgress");
    ASSERT_NE(type, nullptr);
    Value result;
    const Value hook[] = {values->getValueByName("HOOK")};
    type->getMethod(object, "unlockItem")->invoke(result, object, hook, 1);
    EXPECT_TRUE(progress->hasItem(Items::HOOK));
    // Locking follows unlocking, so the check below shows that the item was taken away and not
    // merely that it was never there.
    type->getMethod(object, "lockItem")->invoke(result, object, hook, 1);
    EXPECT_FALSE(progress->hasItem(Items::HOOK));
    type->getProperty(object, "cheated")->setValue(object, Value(true));
    EXPECT_TRUE(progress->getCheated());
}

} // namespace
