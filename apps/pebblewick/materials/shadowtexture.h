#pragma once

#include "quarn/graphics/texture.h"

namespace quarn::pebblewick::materials {

// The colour texture of the shared shadow-texture render target; "white.dds"
// (no shadow anywhere) when there is no such target or it has no colour
// texture, as in the menus. Throws when "white.dds" is missing.
quarn::graphics::TextureRefPtr levelShadowTexture();

// "white.dds", the texture that samples as no shadow.
quarn::graphics::TextureRefPtr noShadowTexture();

} // namespace quarn::pebblewick::materials
