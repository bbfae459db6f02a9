#pragma once

namespace quarn::graphics {
class Material;
}
namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick::materials {

// Puts the material onto every visual and sub-mesh of the tree that already
// has a material, children first. With cloning, each place gets its own
// clone that keeps the textures of the material it replaces, unless that
// one was a game material without an imported part: then it gets the
// material itself.
void applyMaterial(quarn::graphics::Material& material, quarn::objects::Node& node, bool clone);
void applyMaterial(quarn::graphics::Material& material, quarn::objects::Node& node);
// Whether the node's visual, one of its sub-meshes or any descendant has a
// material.
bool hasMaterial(quarn::objects::Node& node);
// The material whose textures survive a replacement: the old material
// itself when it is no game material, else the first such part; null when
// none.
quarn::graphics::Material* findBaseMaterial(quarn::graphics::Material* old);
// The material to put in the place of the old one when cloning.
quarn::graphics::Material* cloneWithBaseMaterial(quarn::graphics::Material& material,
                                                 quarn::graphics::Material* old);

} // namespace quarn::pebblewick::materials
