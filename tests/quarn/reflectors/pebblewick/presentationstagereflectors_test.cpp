/*
 * Compares the registrations of the stage types with a table of their names, bases, script
 * methods, properties and constructor counts.
 */
#include <gtest/gtest.h>

#include "quarn/reflect/type.h"
#include "tests/support/reflectedtypes.h"

namespace {

// The names the stage list and the stage scripts use for the retro levels,
// the credits, cutscenes and the intro.
TEST(PresentationStageReflectorsTest, TheStagesAreFoundByNameWithTheirScriptInterfaces)
{
    // RetroLevel is the one entry with 0 constructors: scripts can refer to the type but not make
    // it through reflection. The credits have the longest interface here, and stage scripts call
    // it by these strings, so renaming a method means changing the scripts as well as this table.
    const quarn::test::ExpectedType expected[] = {
        {"quarn::pebblewick::RetroLevelCollection",
         {"quarn::pebblewick::Stage"},
         {"addLevel"},
         {"nextLevel"},
         1},
        {"quarn::pebblewick::RetroLevel", {"quarn::pebblewick::Level"}, {}, {}, 0},
        {"quarn::pebblewick::Credits",
         {"quarn::pebblewick::Stage"},
         {"addTime", "resetCreditsTime", "addRegardsName", "showText", "showImage", "createHeading",
          "createFenwyrEntry", "createFreelancerEntry", "createMusicEntry", "createTesterEntry",
          "createSpecialThanks", "createRegardsEntry", "returnToIntro"},
         {"leftRail", "centerRail", "rightRail", "textScale", "smallFont", "normalFont", "bigFont"},
         1},
        {"quarn::pebblewick::Cutscene", {"quarn::pebblewick::Level"}, {}, {}, 1},
        {"quarn::pebblewick::Intro", {"quarn::pebblewick::Level"}, {}, {}, 1},
    };
    // The type's name goes into the message, since the loop alone would not tell which entry
    // failed.
    for (const quarn::test::ExpectedType& type : expected)
        EXPECT_NE(quarn::test::expectRegistered(type), nullptr) << type.name;
}

} // namespace
