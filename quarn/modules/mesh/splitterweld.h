#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/modules/mesh/positionreader.h"

namespace quarn::mesh {

// The vertex's welding record: its position, its distance from the origin,
// itself as its own representative.
inline MeshSplitter::WeldRecord weldRecord(const PositionReader& position, std::uint32_t vertex)
{
    const quarn::math::Vector p = position(vertex);
    return {p.x, p.y, p.z, 1.0f, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), vertex, vertex};
}

// Sorts the records by distance from the origin and welds each onto the
// first record before it within MeshSplitter::WELD_EPSILON; leaves them in
// that order (MeshSplitter::weldPositions puts them back in vertex order).
void weldInDistanceOrder(std::vector<MeshSplitter::WeldRecord>& records);

} // namespace quarn::mesh
