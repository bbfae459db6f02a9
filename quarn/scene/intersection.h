#pragma once

#include <cstdint>
#include <vector>

#include "quarn/math/vector.h"

namespace quarn::graphics {
class Shader;
}

namespace quarn::objects {
class Node;
}

namespace quarn::scene {

// One hit of a ray: what a visual's intersect reports for each surface the
// ray crosses. Plain values, copied freely.
struct Intersection
{
    float distance = 0.0f;
    quarn::math::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector normal{0.0f, 0.0f, 0.0f, 1.0f};
    bool frontFacing = false;
    quarn::objects::Node* node = nullptr;
    quarn::graphics::Shader* shader = nullptr;
    float u = 0.0f;
    float v = 0.0f;
    std::uint32_t indices[3] = {0, 0, 0};
};

// A visual's hits: records of the process-wide pool, valid until the
// visual's next intersect.
using IntersectionList = std::vector<Intersection*>;

} // namespace quarn::scene
