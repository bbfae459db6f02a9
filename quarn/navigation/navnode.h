#pragma once

#include <cstdint>

#include "quarn/math/vector.h"

namespace quarn::navigation {

class NavMesh;

// One convex polygon of a navigation mesh; its id is its position in the
// mesh's node list.
struct NavNode
{
    NavMesh* mesh = nullptr;
    std::int32_t island = 0;
    std::int32_t id = 0;
    std::int32_t firstIndex = 0;
    std::int32_t endIndex = 0;
    std::int32_t firstPortal = 0;
    std::int32_t endPortal = 0;
    quarn::math::Vector minimum;
    quarn::math::Vector maximum;
    quarn::math::Vector centre;
    float radius = 0.0f;
    float area = 0.0f;

    std::int32_t cornerCount() const { return endIndex - firstIndex; }
};

// The shared edge between two nodes, seen from the node it leaves; the
// corners are positions in the mesh's vertex list.
struct NavPortal
{
    std::int32_t from = -1;
    std::int32_t to = -1;
    std::int32_t firstCorner = -1;
    std::int32_t secondCorner = -1;
};

} // namespace quarn::navigation
