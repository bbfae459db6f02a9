#pragma once

#include <cstdint>
#include <vector>

#include "quarn/navigation/navmesh.h"
#include "quarn/navigation/polymeshconversion.h"

namespace quarn::navigation::test {

// Polygons given in cell coordinates, converted as Recast's output would be
// (cell size 1, height 1, origin 0).
inline void convertPolygons(NavMesh& mesh, const std::vector<std::uint16_t>& verts,
                            const std::vector<std::vector<std::uint16_t>>& polygons, int nvp = 6)
{
    std::vector<std::uint16_t> polys;
    for (const auto& polygon : polygons) {
        std::vector<std::uint16_t> slots(std::size_t(2 * nvp), 0xFFFF);
        std::copy(polygon.begin(), polygon.end(), slots.begin());
        polys.insert(polys.end(), slots.begin(), slots.end());
    }
    PolyMeshView view;
    view.verts = verts.data();
    view.vertexCount = std::int32_t(verts.size() / 3);
    view.polys = polys.data();
    view.polygonCount = std::int32_t(polygons.size());
    view.nvp = nvp;
    view.cs = 1.0f;
    view.ch = 1.0f;
    convertPolyMesh(mesh, view);
}

// An L: (0..2, 0..2) then (2..4, 0..2) then (2..4, 2..6) in x and z.
inline void lCorridor(NavMesh& mesh)
{
    const std::vector<std::uint16_t> verts = {
        0, 0, 0,  0, 0, 2,  2, 0, 2,  2, 0, 0,  // square A
        4, 0, 0,  4, 0, 2,                     // square B shares 2-3
        4, 0, 6,  2, 0, 6,                     // square C shares 2-5
    };
    convertPolygons(mesh, verts, {{0, 1, 2, 3}, {3, 2, 5, 4}, {2, 7, 6, 5}});
}

} // namespace quarn::navigation::test
