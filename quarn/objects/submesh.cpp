#include "quarn/objects/submesh.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"

namespace quarn::objects {

using quarn::graphics::IndexBuffer;

SubMesh::SubMesh() = default;

SubMesh::SubMesh(const SubMesh& other)
    : quarn::core::RefCounted(other), quarn::graphics::DisplayBufferListener(other),
      m_indexBuffer(other.m_indexBuffer), m_material(other.m_material),
      m_boundingSphereCenter(other.m_boundingSphereCenter), m_boundingSphereRadius(other.m_boundingSphereRadius),
      m_boundsDirty(other.m_boundsDirty), m_hidden(other.m_hidden), m_name(other.m_name)
{
    if (m_indexBuffer)
        m_indexBuffer->addListener(this);
}

SubMesh::~SubMesh()
{
    if (m_indexBuffer)
        m_indexBuffer->removeListener(this);
}

void SubMesh::bufferChanged(quarn::graphics::DisplayBuffer*) { m_boundsDirty = true; }

void SubMesh::setIndexBuffer(IndexBuffer* buffer)
{
    if (m_indexBuffer)
        m_indexBuffer->removeListener(this);
    m_indexBuffer = buffer;
    if (buffer)
        buffer->addListener(this);
}

IndexBuffer* SubMesh::getOrCreateIndexBuffer()
{
    if (!m_indexBuffer)
        m_indexBuffer = quarn::graphics::Display::instance().createIndexBuffer(
            quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    return m_indexBuffer.get();
}

} // namespace quarn::objects
