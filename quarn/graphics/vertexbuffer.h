#pragma once

#include <cstdint>
#include <ostream>

#include "quarn/core/refcounted.h"
#include "quarn/graphics/displaybuffer.h"
#include "quarn/graphics/primitivetypecontainer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/vector.h"

namespace quarn::graphics {

class IndexBuffer;
class VertexIterator;

// A display buffer of interleaved vertices laid out by a VertexFormat; one
// element is one vertex. Keeps a lazily computed bounding box and sphere of
// the positions, marked stale whenever the contents may have changed.
class VertexBuffer : public quarn::core::RefCounted, public DisplayBuffer, public PrimitiveTypeContainer
{
public:
    explicit VertexBuffer(Usage usage);
    VertexBuffer(const VertexBuffer& other);
    ~VertexBuffer() override;

    // The byte buffer has a release of its own; the count's is the one meant.
    using quarn::core::RefCounted::release;

    // Draws with the index buffer, or the vertices alone when it is null;
    // nothing here, the back ends draw.
    virtual void draw(IndexBuffer* indices, std::uint32_t first, std::int32_t count);
    virtual VertexBuffer* clone() const;

    // Converts the vertices already held: attributes both formats share keep
    // their values, new ones start as zeros.
    void setFormat(const VertexFormat& format);
    void setFormatFlags(std::uint32_t flags);
    const VertexFormat& getFormat() const { return m_format; }

    // Takes the other's format, bytes and bounds; not its primitive type.
    void copy(const VertexBuffer& other);

    std::uint32_t getVertexCount() const { return getCount(); }
    Type getPrimitiveType() const { return m_primitiveType; }
    void setPrimitiveType(Type type) { m_primitiveType = type; }

    // Bring the sphere (and the box first) or only the box up to date.
    void updateBounds();
    void updateBoundingBox();
    const quarn::math::Vector& getCenter() const { return m_center; }
    float getRadius() const { return m_radius; }
    const quarn::math::Vector& getBoxMin() const { return m_boxMin; }
    const quarn::math::Vector& getBoxMax() const { return m_boxMax; }
    bool isSphereStale() const { return m_sphereStale; }
    bool isBoxStale() const { return m_boxStale; }
    // Keeps the bounds as they are after a write: skinned meshes rewrite
    // their vertices every frame yet keep the bounds of their first pose.
    void markBoundsCurrent()
    {
        m_sphereStale = false;
        m_boxStale = false;
    }

    // Copies one vertex: the target's current vertex takes its values from
    // the source vertex offset vertices after the source's current one.
    // Attributes the source lacks become zeros.
    static void copyAttributes(VertexIterator& target, const VertexIterator& source, std::int32_t offset);

    // The DisplayBuffer face.
    void setSizeInBytes(std::uint32_t size) override;
    void compile(const VertexBuffer* layout) override;
    void bind(int unit) override;
    void unbind() override;

protected:
    void unlockImpl() override;

private:
    void markStale();

    VertexFormat m_format;
    Type m_primitiveType = TRIANGLE_LIST;
    float m_radius = 0.0f;
    quarn::math::Vector m_center{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_boxMin{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_boxMax{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_sphereStale = false;
    bool m_boxStale = false;
};

using VertexBufferRefPtr = quarn::core::RefPtr<VertexBuffer>;

// The bounds, the layout and every vertex, one attribute a line.
std::ostream& operator<<(std::ostream& out, VertexBuffer& buffer);

} // namespace quarn::graphics
