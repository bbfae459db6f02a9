/*
 * Fills a mesh with geometry made elsewhere. The copy constructor shares the buffers, while
 * loadVisual goes through copyGeometryFrom, which clones them so that later edits stay apart. A
 * vertex generator, when set, works on the mesh's vertex buffer in updateVertices.
 */
#include "quarn/objects/mesh.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::objects {

using quarn::graphics::Display;
using quarn::graphics::VertexBuffer;

Mesh::Mesh() = default;

Mesh::Mesh(const Mesh& other)
    : Visual(other), m_vertexGenerator(other.m_vertexGenerator), m_copiedClassFlag(other.m_copiedClassFlag)
{
    setVertexBuffer(other.getVertexBuffer());
    for (const SubMeshRefPtr& subMesh : other.getSubMeshes())
        addSubMesh(new SubMesh(*subMesh));
}

Mesh::~Mesh() = default;

void Mesh::updateVertices()
{
    if (!m_vertexGenerator)
        return;
    if (VertexBuffer* buffer = getOrCreateVertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW))
        m_vertexGenerator->filter(*buffer);
}

void Mesh::loadVisual(Visual* source)
{
    if (!source || source == this)
        return;
    // A source that builds its geometry on demand must do so first, or stale or missing buffers
    // would be copied.
    source->updateMeshIfDirty();
    copyGeometryFrom(*source, *this);
}

void Mesh::copyGeometryFrom(Visual& source, Mesh& target)
{
    VertexBuffer* sourceVertices = source.getVertexBuffer();
    if (!sourceVertices || &source == &target)
        return;
    // The new buffer is made before the target changes, so a failure here leaves the target
    // intact.
    quarn::core::RefPtr<VertexBuffer> vertices = Display::instance().createVertexBuffer(sourceVertices->getUsage());
    if (!vertices)
        return;
    vertices->copy(*sourceVertices);
    target.setVertexBuffer(vertices.get());
    target.clearSubMeshes();
    for (const SubMeshRefPtr& sourceSubMesh : source.getSubMeshes()) {
        SubMeshRefPtr subMesh = new SubMesh;
        target.addSubMesh(subMesh.get());
        // The temporary pointer keeps the clone alive until setIndexBuffer returns.
        if (quarn::graphics::IndexBuffer* indices = sourceSubMesh->getIndexBuffer())
            subMesh->setIndexBuffer(quarn::graphics::IndexBufferRefPtr(indices->clone()).get());
        if (quarn::graphics::Material* material = sourceSubMesh->getMaterial())
            subMesh->setMaterial(quarn::graphics::MaterialRefPtr(material->clone()).get());
    }
    // From here on the mesh answers classFlag as the source did at this moment.
    target.m_copiedClassFlag = source.classFlag();
}

} // namespace quarn::objects
