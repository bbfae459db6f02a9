/*
 * Builds the ribbon mesh for a jump path from scratch on each updateMesh call. The path's end
 * points fix one horizontal side vector; the path is then sampled at even times, and each sample
 * is pushed out both ways along that vector into a pair of vertices. Neighbouring pairs are joined
 * by two triangles each.
 */
#include "apps/pebblewick/ghorm/jumptailvisual.h"

#include <cmath>
#include <cstring>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"

namespace quarn::pebblewick::ghorm {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;
using quarn::math::Spline;
using quarn::math::Vector;

namespace {

// A jump this short across has no horizontal direction to stand square to.
constexpr float MINIMUM_SPAN = 1e-5f;

Vector at(Spline& path, float t)
{
    // The interpolated values are copied into a Vector at once, so no caller keeps the pointer. A
    // path that yields none counts as the origin.
    const float* p = path.interpolate(t, Spline::INTERPOLATION_CUBIC);
    return p ? Vector(p[0], p[1], p[2]) : Vector(0.0f, 0.0f, 0.0f);
}

} // namespace

JumpTailVisual::JumpTailVisual(const Spline& path, float width) : m_path(path), m_width(width) {}

void JumpTailVisual::updateMesh()
{
    const auto& points = m_path.getControlPoints();
    // The last control point's time is taken as the path's end, so times are expected to start at
    // 0. Without points every section falls on time 0 and the ribbon has no length.
    const float b = points.empty() ? 0.0f : points.back().time;
    const Vector a = at(m_path, 0.0f);
    const Vector e = at(m_path, b);
    const float dx = e.x - a.x;
    const float dz = e.z - a.z;
    // Height is left out, so the side vector stays horizontal. For dx = 4 and dz = 0 the length is
    // 4 and side is (0, 0, -0.25), which puts the edges at z - 0.25 and z + 0.25.
    const float length = std::sqrt(dx * dx + dz * dz);
    // A jump straight up or down keeps a fixed side axis rather than
    // dividing by nothing.
    const Vector side = length > MINIMUM_SPAN
                            ? Vector(HALF_WIDTH * dz / length, 0.0f, -HALF_WIDTH * dx / length)
                            : Vector(HALF_WIDTH, 0.0f, 0.0f);

    quarn::graphics::VertexBuffer* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    if (!vertices)
        return;
    vertices->setSizeInBytes(0);
    vertices->setFormatFlags(VertexFormat::VF_POSITION | VertexFormat::textureCountFlags(1));
    vertices->setCount(VERTEX_COUNT);
    {
        // Offsets and stride come from the buffer's format, so this has to follow setFormatFlags.
        // The enclosing block releases the vertex lock before the indices are built.
        const VertexFormat& format = vertices->getFormat();
        const std::uint32_t stride = format.getStride();
        const VertexAttribute* position = format.findAttribute(VertexAttribute::POSITION.getIdentifier());
        const VertexAttribute* uv = format.findAttribute(VertexFormat::textureCoordinateAttribute(0));
        quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
        auto* data = static_cast<std::uint8_t*>(lock.data());
        for (std::uint32_t i = 0; data && i < SECTIONS; ++i) {
            // Dividing by 101 keeps the last section, i = 99, at 99/101 of the end time.
            const float t = float(i) * b / float(SECTIONS + 1);
            const Vector x = at(m_path, t);
            for (std::uint32_t k = 0; k < 2; ++k) {
                std::uint8_t* vertex = data + std::size_t(2 * i + k) * stride;
                const float sign = k == 0 ? 1.0f : -1.0f;
                const float p[3] = {x.x + sign * side.x, x.y, x.z + sign * side.z};
                const float st[2] = {-t, float(k)};
                if (position)
                    std::memcpy(vertex + position->getOffset(), p, sizeof p);
                if (uv)
                    std::memcpy(vertex + uv->getOffset(), st, sizeof st);
            }
        }
    }

    clearSubMeshes();
    IndexBuffer* indices = createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer();
    indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    indices->setSizeInBytes(0);
    indices->setElementSize(2);
    indices->setCount(INDEX_COUNT);
    const std::uint32_t width = indices->getElementSize();
    quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
    std::uint32_t n = 0;
    // Section i owns vertices 2i and 2i + 1. For i = 0 the triangles are 0, 2, 3 and 0, 3, 1; the
    // highest index is 199, which fits two bytes.
    for (std::uint32_t i = 0; lock.data() && i + 1 < SECTIONS; ++i)
        for (std::uint32_t index : {2 * i, 2 * i + 2, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 1})
            IndexBuffer::writeIndex(lock.data(), width, n++, index);
}

} // namespace quarn::pebblewick::ghorm
