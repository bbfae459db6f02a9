#pragma once

#include <cstdint>

namespace quarn::navigation {

class NavMesh;

// Recast's polygon mesh as the conversion reads it: corner coordinates in
// cells, each polygon nvp corner slots (0xFFFF pads) then nvp neighbour
// slots.
struct PolyMeshView
{
    const std::uint16_t* verts = nullptr;
    std::int32_t vertexCount = 0;
    const std::uint16_t* polys = nullptr;
    std::int32_t polygonCount = 0;
    std::int32_t nvp = 0;
    float bmin[3] = {0.0f, 0.0f, 0.0f};
    float cs = 0.0f;
    float ch = 0.0f;
};

// Appends the polygons as nodes, pairs their shared edges into portals and
// numbers the connected islands.
void convertPolyMesh(NavMesh& mesh, const PolyMeshView& view);

} // namespace quarn::navigation
