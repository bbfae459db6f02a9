#pragma once

#include <string>

#include "quarn/objects/node.h"

namespace quarn::animate {
class TileSheetAnimationController;
}

namespace quarn::pebblewick {

// A flat quad that turns to the camera and steps through the tiles of a
// sheet two tiles across and `rows` down: glows, coronas, flashes. The new
// node sits in the current level's particle scene at the origin.
quarn::objects::NodeRefPtr createBillboard(const std::string& textureKey, float width, float height, int rows,
                                           float framesPerSecond);
// Fills a given node: the quad, a controller turning it to the current
// stage's camera, and the material.
void initBillboard(quarn::objects::Node& node, quarn::animate::TileSheetAnimationController& controller,
                   const std::string& textureKey, float width, float height, int rows, float framesPerSecond);
// The material part: the tile sheet under the texture of the key (logged
// and left out when missing), unlit, blended, drawn from both sides without
// depth writes; then the node goes into the level's particle scene.
void setupBillboardMaterial(const std::string& textureKey, quarn::objects::Node& node,
                            quarn::animate::TileSheetAnimationController& controller, int columns, int rows,
                            float framesPerSecond);

} // namespace quarn::pebblewick
