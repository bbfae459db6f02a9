/*
 * Maps the index of a summary achievement to the fixed ids of its parts, for
 * ParentAchievementListener to look up.
 */
#include "apps/pebblewick/level/parentachievementlistener.h"

namespace quarn::pebblewick {

const std::vector<const char*>& partAchievementIds(int parent)
{
    static const std::vector<const char*> gods = {"GODS_RETRO",  "GODS_TUTORIAL", "GODS_CLIFF",
                                                  "GODS_BRIDGE", "GODS_PYRAMID",  "GODS_PYRAMID2",
                                                  "GODS_INSIDE"};
    static const std::vector<const char*> bonus = {"BONUS_TUTORIAL", "BONUS_CLIFF", "BONUS_BRIDGE",
                                                   "BONUS_PYRAMID", "BONUS_INSIDE"};
    static const std::vector<const char*> none;
    // The lengths, 7 and 5, match the listeners' COUNT; a missing id would become -1 and block the
    // summary achievement for good.
    switch (parent) {
    case 9:
        return gods;
    case 22:
        return bonus;
    default:
        return none;
    }
}

} // namespace quarn::pebblewick
