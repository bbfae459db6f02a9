#pragma once

#include "quarn/graphics/image.h"

namespace quarn::pebblewick::kernel {

// The game's window icon, an RGBA image of size x size with the top row
// first: a pebble drawn in code, as the program file carries no icon.
quarn::graphics::ImageRefPtr makeWindowIcon(int size);

} // namespace quarn::pebblewick::kernel
