/*
 * Translates between item keys and their table indexes and builds the texts shown for tapes, times
 * and counts. The order of the key table is what the index constants and the tape titles rely on.
 */
#include "apps/pebblewick/pellix/items.h"

#include <array>
#include <climits>
#include <cmath>

#include "apps/pebblewick/audio/tapecredits.h"
#include "apps/pebblewick/audio/tapetitletable.h"

namespace quarn::pebblewick::pellix {

namespace {

// The position is the item's index, so reordering would change the meaning of stored flags. With
// fewer than COUNT keys the rest would be null pointers, which the lookups cannot handle.
const std::array<const char*, Items::COUNT> KEYS = {
    "battery", "goggles", "hook",       "rucksack",   "tool",       "rocket",  "duzovevezu", "tape_01",
    "tape_02", "tape_03", "tape_04",    "tape_05",    "tape_06",    "tape_07", "tape_08",    "tape_09",
    "tape_10", "tape_11", "tape_12",    "tape_13",    "tape_14",    "tape_15", "tape_16",    "tape_17",
    "tape_18", "tape_19", "tape_20",    "levelintro", "level01",    "level02", "level03",    "level04",
    "level05", "level06", "leveloutro", "levelrun",   "boringstone"};

// Two decimal digits at least.
std::string twoDigits(int value)
{
    return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

std::string Items::keyOf(int index)
{
    if (index < 0 || index >= COUNT)
        return std::string();
    return KEYS[static_cast<std::size_t>(index)];
}

// The index is left untouched when no key matches.
bool Items::fromName(const std::string& name, int& index)
{
    for (int i = 0; i < COUNT; ++i) {
        if (name == KEYS[static_cast<std::size_t>(i)]) {
            index = i;
            return true;
        }
    }
    return false;
}

std::string Items::tapeBubbleText(const std::string& key)
{
    int index = -1;
    // tape_03 has index 9 and uses title 2; tape_18 has index 24, past the credited ones, and is
    // unknown.
    if (!fromName(key, index) || index < FIRST_TAPE || index > LAST_CREDITED_TAPE)
        return "Unknown tape";
    const soundsystem::TapeCredits credits =
        soundsystem::TapeCredits::cut(soundsystem::tapeTitleTable[index - FIRST_TAPE]);
    return "****[textures.bubbleimages." + key + "]****\n***" + credits.artist + "***\n**" + credits.title + "**";
}

std::string formatTime(double seconds)
{
    // No number, or one an int cannot hold, has no time to show.
    if (!(seconds <= 1e9) || seconds < double(INT_MIN))
        return "---";
    // The fraction is cut off: 75.9 becomes 75 and shows as 01:15. Minutes may exceed two digits,
    // so 6000 shows as 100:00.
    const int whole = static_cast<int>(seconds);
    return twoDigits(whole / 60) + ":" + twoDigits(whole % 60);
}

std::string formatCount(int count)
{
    return count == INT_MAX ? "---" : std::to_string(count);
}

} // namespace quarn::pebblewick::pellix
