#pragma once

#include <cstdint>

namespace quarn::visuals {

// The index size the mesh tools give an index buffer into that many
// vertices: 2 bytes up to 65535 vertices, 4 above.
constexpr std::uint32_t indexSizeForVertexCount(std::uint64_t vertexCount)
{
    return vertexCount > 65535 ? 4 : 2;
}

} // namespace quarn::visuals
