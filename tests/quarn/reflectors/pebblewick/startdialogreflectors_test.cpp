/*
 * Checks the clock, the choice list's handlers and the start dialog as scripts see them. Beyond
 * the registrations, it writes hour, minute and second of a WorldTime through properties and
 * compares the parts and the total with the C++ getters. The total is in milliseconds and must
 * follow each write, whatever the order, while the factor must leave it alone.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "apps/pebblewick/kernel/worldtime.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::pebblewick::WorldTime;
using quarn::reflect::Value;

// Scripts find the clock, the choice list's scroll handlers and the dialog
// by name; none but the dialog can be made from a script.
TEST(StartDialogReflectorsTest, RegisteredNamesBasesAndConstructors)
{
    // The closing 0 keeps scripts from making a clock, so the tests below create theirs in C++ and
    // use reflection only for the properties.
    quarn::test::expectRegistered(
        {"quarn::pebblewick::WorldTime", {"quarn::core::RefCounted"}, {}, {"hour", "minute", "second", "factor"}, 0});
    quarn::test::expectRegistered(
        {"quarn::pebblewick::PebblewickChoiceSelection", {}, {"scrollUp", "scrollDown"}, {}, 0});
    quarn::test::expectRegistered(
        {"quarn::pebblewick::StartDialog", {"quarn::pebblewick::Stage"}, {"startButton", "cancelButton"}, {}, 1});
}

// A script writes the parts through the properties: each wraps at its unit
// and the total follows.
TEST(StartDialogReflectorsTest, WorldTimeSettersWrapAndKeepTheTotal)
{
    struct Case
    {
        const char* property;
        std::uint32_t value;
        std::uint32_t hour, minute, second;
    };
    // Hours wrap at 24, minutes and seconds at 60, and nothing carries over: 119 minutes leave 59
    // with the hour still 0, and 61 seconds leave 1 with the minute still 0. The values just below
    // the limit, 23 and 59, must come through unchanged.
    const Case cases[] = {
        {"hour", 25, 1, 0, 0},    {"minute", 60, 0, 0, 0},   {"second", 61, 0, 0, 1},
        {"hour", 23, 23, 0, 0},   {"minute", 119, 0, 59, 0}, {"second", 59, 0, 0, 59},
        {"hour", 0xFFFFFFFFu, 15, 0, 0}, // 2^32 - 1 = 178956970 * 24 + 15
    };
    for (const Case& test : cases) {
        // A new clock for each case, because parts written by an earlier case would otherwise
        // remain and add to the total.
        quarn::core::RefPtr<WorldTime> time = new WorldTime;
        const Value owner(time.get());
        owner.dynamicType()->getProperty(owner, test.property)->setValue(owner, Value(test.value));
        EXPECT_EQ(time->getHour(), test.hour) << test.property << " " << test.value;
        EXPECT_EQ(time->getMinute(), test.minute) << test.property << " " << test.value;
        EXPECT_EQ(time->getSecond(), test.second) << test.property << " " << test.value;
        // For 23 hours this is 23 * 3600 * 1000 = 82800000. Even 23:59:59 gives only 86399000, so
        // the cast to a signed 32-bit number cannot overflow.
        EXPECT_EQ(time->getTotal(), std::int32_t((test.hour * 3600 + test.minute * 60 + test.second) * 1000))
            << test.property << " " << test.value;
        // Reading the property must give the wrapped part and not the number written: after 25 is
        // written to hour, it returns 1.
        EXPECT_EQ(owner.dynamicType()->getProperty(owner, test.property)->getValue(owner).getValue<std::uint32_t>(),
                  std::string(test.property) == "hour" ? test.hour
                  : std::string(test.property) == "minute" ? test.minute
                                                           : test.second);
    }
}

TEST(StartDialogReflectorsTest, WorldTimeTotalIsThePartsInAnyOrderAndTheFactorStaysApart)
{
    // Three of the six possible orders, picked so that each part comes first once, in the middle
    // once and last once.
    const char* orders[][3] = {{"hour", "minute", "second"}, {"second", "hour", "minute"}, {"minute", "second", "hour"}};
    const std::uint32_t values[] = {2, 30, 15};
    for (const auto& order : orders) {
        quarn::core::RefPtr<WorldTime> time = new WorldTime;
        const Value owner(time.get());
        for (const char* property : order) {
            const std::string name(property);
            // The value is chosen by the part's name and not by its place in the order, so each
            // round sets the same time, 2:30:15.
            const std::uint32_t value = name == "hour" ? values[0] : name == "minute" ? values[1] : values[2];
            owner.dynamicType()->getProperty(owner, property)->setValue(owner, Value(value));
        }
        // 7200 + 1800 + 15 = 9015 seconds, hence 9015000 in each round.
        EXPECT_EQ(time->getTotal(), (2 * 3600 + 30 * 60 + 15) * 1000) << order[0];
        // Set after the parts, so a factor that leaked into the total would show: 9015000 would
        // become 22537500.
        owner.dynamicType()->getProperty(owner, "factor")->setValue(owner, Value(2.5f));
        EXPECT_FLOAT_EQ(time->getFactor(), 2.5f);
        EXPECT_EQ(time->getTotal(), (2 * 3600 + 30 * 60 + 15) * 1000);
        EXPECT_EQ(time->getHour(), 2u);
    }
}

} // namespace
