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
// that order.
//
// Which record of equal distance comes first decides which vertex speaks
// for a group, and so the indices a cap is made of. Callers that use only
// the groups (which vertices share one) pass groupsOnly: records of one
// distance at one position join one group in any order, so a faster sort
// serves whenever those are the only equal distances. Answers whether it
// did: the groups then do not depend on the order of equal distances.
bool weldPositions(std::vector<MeshSplitter::WeldRecord>& records, bool groupsOnly = false);

} // namespace quarn::mesh
