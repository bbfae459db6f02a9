#include <gtest/gtest.h>

#include "tests/support/reflectedtypes.h"

namespace {

// GUI buttons reach the menus' handlers by name; only the title menu is
// made by the stage list.
TEST(MenuReflectorsTest, MenusAndTheTeamScreenAreRegistered)
{
    quarn::test::expectRegistered({"quarn::pebblewick::BaseMenu",
                                   {"quarn::pebblewick::Stage"},
                                   {"buttonOver", "menu", "close", "selectlevel", "gainment", "controls",
                                    "options", "credits", "quit", "selectQuitYes", "selectQuitNo"},
                                   {},
                                   0});
    quarn::test::expectRegistered({"quarn::pebblewick::MainMenu",
                                   {"quarn::pebblewick::BaseMenu"},
                                   {"newgame", "continuegame", "showmenu"},
                                   {},
                                   1});
    quarn::test::expectRegistered({"quarn::pebblewick::Team", {}, {"back"}, {}, 0});
}

} // namespace
