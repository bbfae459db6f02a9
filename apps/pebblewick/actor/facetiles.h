#pragma once

#include <cstddef>

#include "quarn/animate/tilesheetanimation.h"

// The tile ranges of the characters' faces: the player and the antagonist
// draw their eyes and mouths from sheets laid out alike.
namespace quarn::pebblewick::facetiles {

struct TileRange
{
    const char* name;
    int first;
    int end; // one past the last tile
    float speed;
};

inline constexpr TileRange EYE_TABLE[] = {
    {"normal", 4, 5, 1.0f}, {"blink", 4, 7, 20.0f},     {"tired", 7, 8, 1.0f},  {"happy", 0, 1, 1.0f},
    {"fear", 0, 1, 1.0f},   {"suspicious", 1, 2, 1.0f}, {"terror", 2, 3, 1.0f}, {"mad", 3, 4, 1.0f},
};

inline constexpr TileRange MOUTH_TABLE[] = {
    {"normal", 4, 5, 1.0f},      {"tired", 7, 8, 1.0f},       {"happy", 0, 1, 1.0f},
    {"suspicious", 1, 2, 1.0f},  {"fear", 2, 3, 1.0f},        {"terror", 2, 3, 1.0f},
    {"mad", 3, 4, 1.0f},         {"talk", 8, 16, 10.0f},      {"phonem_e", 8, 9, 10.0f},
    {"phonem_r", 9, 10, 10.0f},  {"phonem_s", 10, 11, 10.0f}, {"phonem_h", 11, 12, 10.0f},
    {"phonem_f", 12, 13, 10.0f}, {"phonem_n", 13, 14, 10.0f}, {"phonem_a", 14, 15, 10.0f},
    {"phonem_ov", 15, 16, 10.0f},
};

// A tile animation keeps its clock, so every sheet plays copies of its own.
template <std::size_t N>
void fill(quarn::animate::TileSheetAnimationController& sheet, const TileRange (&table)[N])
{
    for (const TileRange& range : table) {
        auto* animation = new quarn::animate::TileSheetAnimation(range.first, range.end, range.speed);
        animation->setName(range.name);
        sheet.addAnimation(animation);
    }
}

} // namespace quarn::pebblewick::facetiles
