#pragma once

namespace quarn::objects {
class Mesh;
}

namespace quarn::maya {

class MayaNode;
struct MayaConversion;

// Fills the mesh from a Maya mesh node: tweaked positions, one normal per
// face corner from the hard and soft edges, up to eight UV sets, the first
// colour set and the polygons; then cleans and normalises it. What was
// wrong with the mesh is logged in one warning line.
void convertMayaMesh(MayaNode& mayaNode, quarn::objects::Mesh& mesh, MayaConversion& conversion);

} // namespace quarn::maya
