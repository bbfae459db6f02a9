#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/graphics/material.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/submesh.h"
#include "quarn/visuals/meshbaker.h"

namespace quarn::graphics {
class IndexBuffer;
}

namespace quarn::visuals {

// One collected sub-mesh. The entry holds what it reads, so a source that
// goes away meanwhile cannot leave it dangling.
struct BakeEntry
{
    quarn::objects::SubMeshRefPtr m_subMesh;
    // The source visual's buffer, or a remapped copy of it.
    quarn::graphics::VertexBufferRefPtr m_vertexBuffer;
    // The sub-mesh's material, else the visual's: the grouping key.
    quarn::graphics::MaterialRefPtr m_material;
    quarn::math::Matrix m_transform;
    // The entry's first vertex in the baked buffer.
    std::uint32_t m_vertexOffset = 0;
    // The sub-mesh's name, else the visual's.
    std::string m_name;
};

struct MeshBaker::Impl
{
    std::vector<BakeEntry> m_entries;
    quarn::graphics::VertexFormat m_targetFormat;

    // Sets every entry's vertex offset and sizes the mesh's vertex buffer in
    // the merged format; answers the total vertex count.
    std::uint32_t prepareVertexBuffer(quarn::objects::Mesh& mesh);
    void mergeIndices(quarn::graphics::IndexBuffer& target, const std::vector<const BakeEntry*>& entries,
                      std::uint32_t vertexCount);
};

} // namespace quarn::visuals
