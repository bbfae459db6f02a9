/*
 * Visits each node's visual and its sub-meshes, and has dirty materials build their shaders. The
 * other visit methods are empty hooks that subclasses can fill without repeating the walk.
 */
#include "apps/pebblewick/resourcemanager/materialrebuildvisitor.h"

#include "quarn/graphics/material.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

void rebuildIfDirty(quarn::graphics::Material& material)
{
    // shader() is called for its effect of building; the result is not needed. A material shared
    // by several visuals is built at the first and skipped at the rest.
    if (material.isDirty())
        material.shader();
}

void MaterialRebuildVisitor::visitNode(quarn::objects::Node* node, int)
{
    quarn::objects::Visual* visual = node ? node->getVisual() : nullptr;
    if (!visual)
        return;
    // One of the two hooks runs, never both; the material step below serves either kind.
    if (quarn::objects::Mesh* mesh = visual->asMesh())
        visitMesh(*mesh);
    else
        visitVisual(*visual);
    if (visual->getMaterial())
        visitMaterial(*visual->getMaterial());
    for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes()) {
        visitSubMesh(*subMesh);
        if (subMesh->getMaterial())
            visitMaterial(*subMesh->getMaterial());
    }
}

void MaterialRebuildVisitor::visitMaterial(quarn::graphics::Material& material) { rebuildIfDirty(material); }

} // namespace quarn::pebblewick
