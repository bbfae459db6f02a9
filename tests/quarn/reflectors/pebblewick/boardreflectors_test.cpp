/*
 * Checks that the pause menu and the screens reached from it are registered with the handler
 * methods that are called by name. Nothing is instantiated or called; each check compares one
 * registration with its expected bases, methods, properties and constructor count. Renaming a
 * handler therefore means changing its registration, the list here and the data that names it.
 */
#include <gtest/gtest.h>

#include "quarn/reflect/type.h"
#include "tests/support/reflectedtypes.h"

namespace {

// The stage list makes the pause menu by name; GUI call actions reach the
// screens' handlers by name.
TEST(BoardReflectorsTest, ThePauseMenuAndItsScreensAreFoundWithTheirHandlers)
{
    // This is the one type here with a constructor, as it has to be made by name; the other
    // screens expect 0.
    EXPECT_NE(quarn::test::expectRegistered({"quarn::pebblewick::IngameMenu",
                                             {"quarn::pebblewick::BaseMenu"},
                                             {"mainmenu", "restart", "possessions", "selectRestartYes",
                                              "selectRestartNo", "selectMainMenuYes", "selectMainMenuNo"},
                                             {},
                                             1}),
              nullptr);
    EXPECT_NE(quarn::test::expectRegistered({"quarn::pebblewick::Gainments",
                                             {"quarn::core::RefCounted"},
                                             {"back", "iconEntered", "iconLeft", "scrollDown", "scrollUp"},
                                             {},
                                             0}),
              nullptr);
    // The empty base list is intended: unlike the two screens around it, this one is expected
    // without a counted base.
    EXPECT_NE(quarn::test::expectRegistered(
                  {"quarn::pebblewick::Possessions", {}, {"iconEntered", "iconLeft", "back"}, {}, 0}),
              nullptr);
    EXPECT_NE(quarn::test::expectRegistered({"quarn::pebblewick::SelectLevel",
                                             {"quarn::core::RefCounted"},
                                             {"selectButtonEntered", "selectButtonLeft", "selectButtonPressed",
                                              "selectLoadYes", "selectLoadNo", "dialogClosed", "back"},
                                             {},
                                             0}),
              nullptr);
}

} // namespace
