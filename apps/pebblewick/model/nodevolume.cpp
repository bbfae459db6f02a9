/*
 * Computes a mesh's volume and scales it by the node's absolute scale; a null node or one without
 * a visual gives 0.
 */
#include "apps/pebblewick/model/nodevolume.h"

#include <cmath>

#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick::maya {

float nodeVolume(quarn::objects::Node* node)
{
    quarn::objects::Visual* visual = node ? node->getVisual() : nullptr;
    if (!visual)
        return 0.0f;
    visual->updateMeshIfDirty();
    quarn::mesh::MeshSplitter splitter;
    splitter.readVertices(*visual);
    splitter.readTriangles(*visual);
    splitter.sortTriangles();
    const quarn::math::Vector& scale = node->scaleAbsolute();
    // Scales of 2, 3 and -1 multiply the volume by 6: fabs keeps a mirrored node from turning it
    // negative.
    return splitter.computeVolume(1) * std::fabs(scale.x * scale.y * scale.z);
}

} // namespace quarn::pebblewick::maya
