#pragma once

#include <string>

#include "apps/pebblewick/renderer/lodnode.h"

namespace quarn::graphics {
class TextureAtlas;
}

// The level-of-detail builder makes the game's far-detail material, so it
// sits with the level, above both the node classes and the materials.
namespace quarn::pebblewick::renderer {

// Number of grouping passes; each widens the neighbourhood by a quarter.
constexpr int LOD_CLUSTER_PASSES = 16;

// Builds the level of detail of the pieces under group: their textures are
// packed into levelPath + "_baked.dds" (not written when there are none),
// nearby pieces of similar size are grouped into LODNodes, and every LODNode
// gets a far level with one mesh baked from everything below it. The pieces
// move under the returned root; clip is the camera's clip distance.
LODNodeRefPtr bakeLodTextures(float clip, quarn::objects::Node& group, const std::string& levelPath);

// The grouping alone: the children of group, in order, are grouped in the
// given number of passes and hung, in the order the last pass left them,
// under the first level (at distance clip) of a new root.
LODNodeRefPtr clusterLodNodes(float clip, quarn::objects::Node& group, int passes = LOD_CLUSTER_PASSES);

// Gives lodNode, and every LODNode below its first level first, a far level
// at distance clip² holding one mesh baked from its visible geometry with
// texture coordinates in the atlas.
void buildLodNodes(float clip, LODNode& lodNode, quarn::graphics::TextureAtlas& atlas);

} // namespace quarn::pebblewick::renderer
