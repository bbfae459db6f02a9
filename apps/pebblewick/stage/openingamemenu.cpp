/*
 * Forwards requests for the in-game menu to an installed function, so this code need not know the
 * menus; without one it logs a warning.
 */
#include "apps/pebblewick/stage/openingamemenu.h"

#include "quarn/core/logger.h"

namespace quarn::pebblewick {

namespace {

IngameMenuOpener s_opener = nullptr;

} // namespace

void openIngameMenu(Stage* level)
{
    if (!s_opener) {
        QUARN_LOG(LOG_WARNING) << "No in-game menu to open" << std::endl;
        return;
    }
    s_opener(level);
}

void setIngameMenuOpener(IngameMenuOpener opener) { s_opener = opener; }

} // namespace quarn::pebblewick
