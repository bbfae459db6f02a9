#pragma once

#include "quarn/objects/visitor.h"

namespace quarn::graphics {
class Material;
}
namespace quarn::objects {
class Mesh;
class SubMesh;
class Visual;
}

namespace quarn::pebblewick {

// Walks the visuals of a scene, each with its material and then each
// sub-mesh with its material, and builds the shaders of materials marked for
// rebuilding, so that nothing is built in the middle of a frame later.
class MaterialRebuildVisitor : public quarn::objects::Visitor
{
public:
    void visitNode(quarn::objects::Node* node, int code) override;

protected:
    virtual void visitMaterial(quarn::graphics::Material& material);
    virtual void visitMesh(quarn::objects::Mesh&) {}
    virtual void visitVisual(quarn::objects::Visual&) {}
    virtual void visitSubMesh(quarn::objects::SubMesh&) {}
};

// The shader of a material marked for rebuilding is built and the mark cleared.
void rebuildIfDirty(quarn::graphics::Material& material);

} // namespace quarn::pebblewick
