/*
 * Checks what scripts and level files need from the antagonist's reflected types. One test looks
 * the types up by name and builds a jump state from reflected arguments, as a script would. The
 * other writes a portal out and reads it back in both file formats. Both end by reading the C++
 * getters, so a constructor or property wired to the wrong member shows up.
 */
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

#include <gtest/gtest.h>

#include <vector>

#include "apps/pebblewick/ghorm/ghorm.h"
#include "apps/pebblewick/ghorm/ghormportal.h"
#include "apps/pebblewick/ghorm/jumpstate.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "tests/quarn/reflectors/pebblewick/entityroundtrip.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;
using quarn::core::RefPtr;
using quarn::pebblewick::Entity;
using quarn::pebblewick::Ghorm;
using quarn::pebblewick::GhormPortal;
using quarn::reflect::Value;

TEST(GhormReflectorsTest, ScriptsFindTheAntagonistItsStatesAndPortalsByName)
{
    const std::vector<Expected> types = {
        {"quarn::pebblewick::GhormPortal",
         {"quarn::pebblewick::Trigger"},
         {"jumpToNextPortal"},
         {"portalId", "nextPortalId"},
         1},
        {"quarn::pebblewick::Ghorm",
         {"quarn::pebblewick::Actor"},
         {"jumpToPortal", "enableCurseBubble", "resetPosition", "removeAllAndAdd"},
         {"IDENTIFIER", "behaviors"},
         1},
        {"quarn::pebblewick::ghorm::State", {"quarn::pebblewick::ActorState"}, {}, {}, 0},
        {"quarn::pebblewick::ghorm::IdleState", {"quarn::pebblewick::ghorm::State"}, {}, {}, 1},
        {"quarn::pebblewick::ghorm::AttackState", {"quarn::pebblewick::ghorm::State"}, {}, {}, 1},
        {"quarn::pebblewick::ghorm::JumpState", {"quarn::pebblewick::ghorm::State"}, {}, {}, 1},
    };
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run names each type
    // that is missing.
    for (const Expected& expected : types)
        EXPECT_NE(quarn::test::expectRegistered(expected), nullptr) << expected.name;

    // A script makes a jump for an antagonist and a portal number.
    quarn::reflect::Type* jumpType = quarn::test::namedType("quarn::pebblewick::ghorm::JumpState");
    ASSERT_NE(jumpType, nullptr);
    RefPtr<Ghorm> ghorm = new Ghorm;
    // The order is the constructor's: antagonist first, portal number second. The number is
    // wrapped as an std::int32_t, so the value's type doesn't depend on how a plain literal is
    // deduced.
    const Value arguments[2] = {Value(ghorm.get()), Value(std::int32_t(4))};
    quarn::reflect::Constructor* constructor = jumpType->findConstructor(arguments, 2);
    ASSERT_NE(constructor, nullptr);
    Value made;
    constructor->invoke(made, arguments, 2);
    auto* jump = made.getPointer<quarn::pebblewick::ghorm::JumpState>();
    ASSERT_NE(jump, nullptr);
    // Holds a reference to the state for the rest of the test; ghorm above likewise keeps the
    // antagonist alive while getActor() is compared with it.
    const RefPtr<quarn::pebblewick::ghorm::JumpState> held(jump);
    EXPECT_EQ(jump->getActor(), ghorm.get());
    EXPECT_EQ(jump->getPortal(), 4);
}

// Level files keep the portals' numbers.
TEST(GhormReflectorsTest, PortalsRoundTripWithTheirNumbers)
{
    RefPtr<GhormPortal> portal = new GhormPortal;
    portal->setName("portal3");
    // The two numbers differ so that a mix-up shows: if the properties were swapped, the copy
    // would read 8 and 3 instead of 3 and 8.
    portal->setPortalId(3);
    portal->setNextPortalId(8);
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary);
        // The copy must stay in a RefPtr, because loaded below is a plain pointer into it.
        const RefPtr<Entity> copy = quarn::pebblewick::test::roundTripEntity(*portal, binary);
        auto* loaded = dynamic_cast<GhormPortal*>(copy.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->getPortalId(), 3);
        EXPECT_EQ(loaded->getNextPortalId(), 8);
        quarn::pebblewick::test::expectWrittenPropertiesEqual(*portal, *loaded);
    }
}

} // namespace
