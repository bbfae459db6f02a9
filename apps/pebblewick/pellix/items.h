#pragma once

#include <string>

namespace quarn::pebblewick::pellix {

// The table of item keys: the index of a key is the item's flag in the
// player's progress and profile.
class Items
{
public:
    static constexpr int COUNT = 37;
    // Tapes 1 to 17 have credits and count for the tape statistic.
    static constexpr int FIRST_TAPE = 7;
    static constexpr int LAST_CREDITED_TAPE = 23;
    static constexpr int FIRST_LEVEL = 28;

    // Items a script may lock or unlock; values are table indexes.
    enum Unlockable {
        BATTERY = 0,
        GOGGLES = 1,
        HOOK = 2,
        RUCKSACK = 3,
        TOOL = 4,
        ROCKET = 5,
        DUZOVEVEZU = 6,
        TAPE1 = 7,
        TAPE2,
        TAPE3,
        TAPE4,
        TAPE5,
        TAPE6,
        TAPE7,
        TAPE8,
        TAPE9,
        TAPE10,
        TAPE11,
        TAPE12,
        TAPE13,
        TAPE14,
        TAPE15,
        TAPE16,
        TAPE17,
        TAPE18,
        TAPE19,
        TAPE20,
        BORINGSTONE = 36
    };

    // The key of an index, empty outside the table.
    static std::string keyOf(int index);
    // The index whose key equals the name exactly; false when none does.
    static bool fromName(const std::string& name, int& index);
    // The radio's bubble for a credited tape, "Unknown tape" for any other key.
    static std::string tapeBubbleText(const std::string& key);
};

// "mm:ss" of whole seconds; "---" for a time too long to show or no number.
std::string formatTime(double seconds);
// Decimal text; "---" for the largest int, which stands for "none yet".
std::string formatCount(int count);

} // namespace quarn::pebblewick::pellix
