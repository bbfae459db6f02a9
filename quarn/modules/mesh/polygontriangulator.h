#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quarn::mesh {

// Fills plane polygons with holes by ear clipping. Points are numbered by
// their place in one shared list; a ring is a closed list of point numbers.
// Counter-clockwise rings are outlines, clockwise ones holes.
class PolygonTriangulator
{
public:
    using Point = std::array<double, 2>;
    using Ring = std::vector<std::uint32_t>;
    using Triangle = std::array<std::uint32_t, 3>;

    // Twice the signed area of the ring: positive when counter-clockwise.
    static double signedArea(const std::vector<Point>& points, const Ring& ring);

    // Groups the rings into polygons: each group is the number of an outline
    // followed by the numbers of the holes that lie in it (a hole goes to the
    // smallest outline around it). Rings of no area are left out; a hole
    // that no outline holds forms a group of its own.
    static std::vector<std::vector<std::size_t>> nest(const std::vector<Point>& points, const std::vector<Ring>& rings);

    // Appends triangles covering the outline minus its holes, wound as the
    // outline is; no triangle has zero area, and no corner in line with its
    // neighbours (within rounding) is passed over by a triangle's edge. The outline may be clockwise
    // when all its holes run the other way.
    static void triangulate(const std::vector<Point>& points, const Ring& outline, const std::vector<const Ring*>& holes,
                            std::vector<Triangle>& triangles);
};

} // namespace quarn::mesh
