#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "quarn/math/ray.h"
#include "quarn/math/vector.h"

namespace quarn::graphics {
class Shader;
}

namespace quarn::objects {

// One triangle of a visual's triangle list: corners, the neighbour across
// each edge (corner k to k+1; -1 for none), the sub-mesh's shader and the
// unit face normal.
struct Triangle
{
    std::uint32_t indices[3] = {0, 0, 0};
    std::int32_t neighbours[3] = {-1, -1, -1};
    quarn::graphics::Shader* shader = nullptr;
    float normal[3] = {0.0f, 0.0f, 1.0f};
};

// A cube of the octree that sorts a visual's triangles for ray queries.
// Inner nodes hold no triangles; empty cubes get no node.
struct IntersectionOctreeNode
{
    using VertexReader = std::function<quarn::math::Vector(std::uint32_t)>;

    quarn::math::Vector centre{0.0f, 0.0f, 0.0f, 1.0f};
    float size = 0.0f;
    std::vector<Triangle> triangles;
    std::unique_ptr<IntersectionOctreeNode> firstChild;
    std::unique_ptr<IntersectionOctreeNode> nextSibling;

    // Leaves keep at most this many triangles unless the depth runs out.
    static constexpr std::size_t LEAF_TRIANGLES = 99;

    // Sorts the triangles into child cubes, down to depth more levels.
    void subdivide(const std::vector<Triangle>& list, const VertexReader& vertex, int depth);
    // Appends every leaf below whose cube the ray hits.
    void collectLeaves(const quarn::math::Ray& ray, std::vector<const IntersectionOctreeNode*>& out) const;
    // Frees the children and the triangles.
    void destroy();

    bool hitByRay(const quarn::math::Ray& ray) const;
    static bool overlaps(const Triangle& triangle, const VertexReader& vertex, const quarn::math::Vector& centre,
        float halfSize);
};

} // namespace quarn::objects
