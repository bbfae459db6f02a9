#pragma once

#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/displaybuffer.h"
#include "quarn/math/vector.h"

namespace quarn::graphics {
class IndexBuffer;
class Material;
class Shader;
class VertexBuffer;
} // namespace quarn::graphics

namespace quarn::objects {

// The part of a visual drawn with one material: an index buffer into the
// visual's vertices. It listens to its index buffer, and to the vertex
// buffer its bounds were taken from, so that its bounds are recomputed
// after either changes.
class SubMesh : public quarn::core::RefCounted, public quarn::graphics::DisplayBufferListener
{
public:
    SubMesh();
    SubMesh(quarn::graphics::IndexBuffer* indexBuffer, quarn::graphics::Material* material);
    SubMesh(const SubMesh& other);
    SubMesh& operator=(const SubMesh&) = delete;
    ~SubMesh() override;

    void bufferChanged(quarn::graphics::DisplayBuffer* buffer) override;

    quarn::graphics::IndexBuffer* getIndexBuffer() const { return m_indexBuffer.get(); }
    void setIndexBuffer(quarn::graphics::IndexBuffer* buffer);
    quarn::graphics::IndexBuffer* getOrCreateIndexBuffer();
    quarn::graphics::Material* getMaterial() const { return m_material.get(); }
    void setMaterial(quarn::graphics::Material* material);
    quarn::graphics::Shader* getOrCreateShader();

    const quarn::math::Vector& getBoundingSphereCenter() const { return m_boundingSphereCenter; }
    float getBoundingSphereRadius() const { return m_boundingSphereRadius; }
    bool areBoundsDirty() const { return m_boundsDirty; }
    void setBoundsDirty(bool dirty) { m_boundsDirty = dirty; }
    // The local sphere around the vertices this sub-mesh draws from the
    // vertex buffer, brought up to date first when stale or taken from
    // another buffer. False when the buffer has no positions to bound.
    bool boundingSphere(quarn::graphics::VertexBuffer& vertices, quarn::math::Vector& center, float& radius);
    // Lets go of the vertex buffer the sphere was taken from; the visual
    // calls it when it replaces that buffer, so the old one is not held.
    void releaseBoundsSource();
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

private:
    bool updateBounds(quarn::graphics::VertexBuffer& vertices);
    void listenTo(quarn::graphics::VertexBuffer& vertices);

    quarn::core::RefPtr<quarn::graphics::IndexBuffer> m_indexBuffer;
    quarn::core::RefPtr<quarn::graphics::Material> m_material;
    quarn::math::Vector m_boundingSphereCenter;
    float m_boundingSphereRadius = 0.0f;
    bool m_boundsDirty = true;
    bool m_boundsKnown = false;
    bool m_hidden = false;
    std::string m_name;
    // Held, so that the listener can be taken off it again.
    quarn::core::RefPtr<quarn::graphics::VertexBuffer> m_boundsSource;
};

using SubMeshRefPtr = quarn::core::RefPtr<SubMesh>;

} // namespace quarn::objects
