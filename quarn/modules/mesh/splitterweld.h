#pragma once

#include <cstdint>
#include <vector>

#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/modules/mesh/positionreader.h"

namespace quarn::mesh {

// The vertex's welding record: its position, its distance from the origin,
// itself as its own representative.
MeshSplitter::WeldRecord weldRecord(const PositionReader& position, std::uint32_t vertex);

// Sorts the records by distance from the origin and welds each onto the
// first record before it within MeshSplitter::WELD_EPSILON; leaves them in
// that order (MeshSplitter::weldPositions puts them back in vertex order).
void weldInDistanceOrder(std::vector<MeshSplitter::WeldRecord>& records);

} // namespace quarn::mesh
