#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"
#include "quarn/objects/visual.h"

// Helpers shared by the generated primitives (box, cylinder, grid, sphere).
namespace quarn::objects::primitive {

// Static geometry for drawing.
constexpr quarn::graphics::DisplayBuffer::Usage USAGE = quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW;

// Position, normal and one set of two texture coordinates.
constexpr std::uint32_t FORMAT_FLAGS = quarn::graphics::VertexFormat::VF_POSITION
    | quarn::graphics::VertexFormat::VF_NORMAL | quarn::graphics::VertexFormat::textureCountFlags(1);

// Marks the mesh for rebuild when the value changes, then stores it.
template <class T> void setParameter(Visual& visual, T& field, const T& value)
{
    if (field == value)
        return;
    visual.raiseFlag(Visual::FLAG_MESH_DIRTY);
    field = value;
}

// Counts the generators divide by: one that would divide by zero is refused.
inline void requireAtLeast(std::int64_t value, std::int64_t minimum, const char* what)
{
    if (value < minimum)
        QUARN_THROW(quarn::core::Exception,
            std::string(what) + " must be at least " + std::to_string(minimum) + ", not " + std::to_string(value));
}

// Writes position, normal and texture coordinate vertex by vertex into a
// locked buffer of FORMAT_FLAGS layout.
class VertexWriter
{
public:
    explicit VertexWriter(quarn::graphics::VertexBuffer& buffer)
        : m_lock(buffer, quarn::core::BufferBase::LOCK_READ_WRITE), m_format(buffer.getFormat()),
          m_data(m_lock.as<std::uint8_t>()), m_count(buffer.getVertexCount())
    {
    }
    void write(float x, float y, float z, float nx, float ny, float nz, float s, float t)
    {
        if (m_index >= m_count)
            return;
        std::uint8_t* vertex = m_data + std::size_t(m_index) * m_format.getStride();
        put(vertex, quarn::graphics::VertexFormat::SLOT_POSITION, x, y, z);
        if (m_format.hasFlag(quarn::graphics::VertexFormat::VF_NORMAL))
            put(vertex, quarn::graphics::VertexFormat::SLOT_NORMAL, nx, ny, nz);
        if (m_format.getTextureCoordinateCount() > 0) {
            auto* p = reinterpret_cast<float*>(vertex + m_format.getOffset(quarn::graphics::VertexFormat::SLOT_TEXTURE_COORD0));
            p[0] = s;
            p[1] = t;
        }
        ++m_index;
    }
    std::uint32_t written() const { return m_index; }

private:
    void put(std::uint8_t* vertex, int slot, float a, float b, float c)
    {
        auto* p = reinterpret_cast<float*>(vertex + m_format.getOffset(slot));
        p[0] = a;
        p[1] = b;
        p[2] = c;
    }

    quarn::graphics::DisplayBufferLock m_lock;
    quarn::graphics::VertexFormat m_format;
    std::uint8_t* m_data;
    std::uint32_t m_count;
    std::uint32_t m_index = 0;
};

// Fills an index buffer with the indices, in the element size their largest
// value needs, and sets the primitive type. No buffer (the null display
// makes none) is left alone.
inline void fillIndices(quarn::graphics::IndexBuffer* target, const std::vector<std::uint32_t>& indices,
    std::uint32_t vertexCount, quarn::graphics::PrimitiveTypeContainer::Type type)
{
    if (!target)
        return;
    quarn::graphics::IndexBuffer& buffer = *target;
    buffer.setPrimitiveType(type);
    buffer.fitIndexSize(vertexCount ? vertexCount - 1 : 0);
    buffer.setCount(static_cast<std::uint32_t>(indices.size()));
    if (indices.empty())
        return;
    quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
    auto* data = lock.as<std::uint8_t>();
    for (std::size_t i = 0; i < indices.size(); ++i)
        quarn::graphics::IndexBuffer::writeIndex(data, buffer.getElementSize(), std::uint32_t(i), indices[i]);
}

// A local normal in world space: the inverse transpose of the world
// matrix's 3x3 part, normalised (w = 1).
inline quarn::math::Vector normalToWorld(const quarn::math::Matrix& world, float x, float y, float z)
{
    const quarn::math::Matrix inverse = world.inverse();
    const float* m = inverse.elements;
    quarn::math::Vector n(m[0] * x + m[1] * y + m[2] * z, m[4] * x + m[5] * y + m[6] * z,
        m[8] * x + m[9] * y + m[10] * z, 0.0f);
    n.normalize();
    n.w = 1.0f;
    return n;
}

inline quarn::math::Vector pointOnRay(const quarn::math::Ray& ray, float t)
{
    return quarn::math::Vector(ray.origin.x + t * ray.direction.x, ray.origin.y + t * ray.direction.y,
        ray.origin.z + t * ray.direction.z, 1.0f);
}

} // namespace quarn::objects::primitive
