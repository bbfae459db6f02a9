#pragma once

#include <cstdint>
#include <functional>

namespace quarn::graphics {
class IndexBuffer;
}

namespace quarn::objects {

// Calls visit(a, b, c) for every triangle of a triangle-type index buffer
// (list, strip with its alternating winding, fan). Index data comes from
// files: a triangle naming a vertex at or past vertexCount is skipped.
// Buffers of other primitive types yield nothing.
void walkTriangles(quarn::graphics::IndexBuffer& indices, std::uint32_t vertexCount,
    const std::function<void(std::uint32_t, std::uint32_t, std::uint32_t)>& visit);

} // namespace quarn::objects
