#pragma once

#include <cstdint>
#include <vector>

namespace quarn::pebblewick::kernel {

// The game's window icon as _NET_WM_ICON takes it: width, height, then one
// ARGB value per pixel, row by row. A pebble drawn in code, as the program
// file carries no icon.
std::vector<unsigned long> makeWindowIcon(int size);

} // namespace quarn::pebblewick::kernel
