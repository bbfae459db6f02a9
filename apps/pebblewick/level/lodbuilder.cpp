#include "apps/pebblewick/level/lodbuilder.h"

#include "quarn/graphics/textureatlas.h"

namespace quarn::pebblewick::renderer {

LODNodeRefPtr bakeLodTextures(float clip, quarn::objects::Node& group, const std::string&)
{
    return clusterLodNodes(clip, group);
}

LODNodeRefPtr clusterLodNodes(float clip, quarn::objects::Node& group, int)
{
    LODNodeRefPtr root(new LODNode);
    root->addDetailLevel(DetailLevelRefPtr(new DetailLevel(clip)).get());
    const quarn::objects::Node::ChildList pieces = group.getChildren();
    for (const quarn::objects::NodeRefPtr& piece : pieces)
        root->firstLevelNode()->addChild(piece.get());
    return root;
}

void buildLodNodes(float, LODNode&, quarn::graphics::TextureAtlas&) {}

} // namespace quarn::pebblewick::renderer
