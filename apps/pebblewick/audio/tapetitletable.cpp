/*
 * Holds the title text of each music tape as constant data, looked up by tape index.
 */
#include "apps/pebblewick/audio/tapetitletable.h"

namespace quarn::pebblewick::soundsystem {

// A line's position is its tape index, so inserting or reordering lines renames the tapes that
// follow. An eighteenth line would not compile, while a missing one would leave a null pointer in
// the last slot.
const char* const tapeTitleTable[TAPE_COUNT] = {
    "The Gravel Choir - Quarry Lights # M. Ostrand",
    "Slate & Sons - Falling Upward # T. Brell",
    "Pebble Union - Cutting Room # A. Kiervan",
    "Mossline - Low Tide Caves # M. Ostrand",
    "The Chisels - Ninety Degrees # R. Pallow",
    "Basalt Radio - Long Way Down # T. Brell",
    "Ghost Feldspar - Crystal Static # J. Vanderhook",
    "Lantern Drift - Rope Song # A. Kiervan",
    "The Scree Runners - Loose Ground # R. Pallow",
    "Quiet Mica - Under the Ledge # J. Vanderhook",
    "Copper Moth - Rocket Weather # M. Ostrand",
    "Granite Hearts - Split Second # T. Brell",
    "Echo Shelf - Deep Blue Vein # A. Kiervan",
    "Sandstone Kids - Dust and Daylight # R. Pallow",
    "The Fault Lines - Tectonic Waltz # J. Vanderhook",
    "Flint Harbour - Last Light Home # M. Ostrand",
    "Cairn - Stones Remember # T. Brell",
};

} // namespace quarn::pebblewick::soundsystem
