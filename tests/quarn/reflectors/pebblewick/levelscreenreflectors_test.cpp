#include <gtest/gtest.h>

#include "quarn/reflect/type.h"
#include "tests/support/reflectedtypes.h"

namespace {

// Scripts make the level-end screen by name, from the level that ended.
TEST(LevelScreenReflectorsTest, TheLevelEndScreenIsFoundByNameWithItsLevelConstructor)
{
    EXPECT_NE(quarn::test::expectRegistered({"quarn::pebblewick::LevelScreen", {"quarn::pebblewick::Stage"}, {}, {}, 0}),
              nullptr);
    EXPECT_NE(quarn::test::expectRegistered(
                  {"quarn::pebblewick::LevelEndScreen", {"quarn::pebblewick::LevelScreen"}, {}, {}, 1}),
              nullptr);
}

} // namespace
