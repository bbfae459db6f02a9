#pragma once

#include <string>

#include "quarn/graphics/material.h"
#include "quarn/objects/node.h"

namespace quarn::graphics {
class Texture;
}

namespace quarn::pebblewick::pellix {

// The game material of the key, or null (logged) when there is none.
quarn::graphics::Material* hudMaterial(const std::string& key);
// The texture on the first unit of the material's shader, or null.
quarn::graphics::Texture* hudTexture(quarn::graphics::Material* material);

// Makes the node a HUD quad: a one-by-one grid drawn with the material,
// scaled to the pixel size of its texture (flipped, as the HUD's y grows
// downwards), or to 10 by 10 pixels without one.
void makeHudQuad(quarn::objects::Node& node, quarn::graphics::Material* material);
// A new node made a HUD quad with the game material of the key.
quarn::objects::NodeRefPtr createHudQuad(const std::string& materialKey);

} // namespace quarn::pebblewick::pellix
