#include "quarn/objects/meshresource.h"

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::objects {

std::uint32_t MeshResource::size() const
{
    if (!m_mesh)
        return 0;
    std::uint32_t bytes = m_mesh->getVertexBuffer() ? m_mesh->getVertexBuffer()->getSizeInBytes() : 0;
    for (const SubMeshRefPtr& subMesh : m_mesh->getSubMeshes())
        if (subMesh->getIndexBuffer())
            bytes += subMesh->getIndexBuffer()->getSizeInBytes();
    return bytes;
}

void MeshResource::setMesh(Visual* mesh)
{
    // RefPtr assignment retains the new visual before it releases the old.
    if (mesh != m_mesh.get())
        m_mesh = mesh;
}

} // namespace quarn::objects
