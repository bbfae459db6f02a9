/*
 * Generates the vertices and a triangle strip for a tube around a curve. updateMesh sizes the
 * buffers from the ring and side counts, fills the vertices through updateVertices and writes the
 * indices; updateVertices alone is enough when only radii, scales or the curve change. Both must
 * agree on the vertex order, ring by ring with sides + 1 vertices each.
 */
#include "quarn/visuals/torus.h"

#include <cmath>
#include <vector>

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/vector.h"
#include "quarn/objects/primitivegeometry.h"

namespace quarn::visuals {

using quarn::math::Vector;

namespace {

constexpr float TWO_PI = 6.2831855f;

// Counts below 1 would divide by zero.
std::uint32_t atLeastOne(std::int32_t count) { return count < 1 ? 1u : std::uint32_t(count); }

} // namespace

void Torus::updateMesh()
{
    const std::uint32_t rings = atLeastOne(m_rings), sides = atLeastOne(m_sides);
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(quarn::objects::primitive::USAGE);
    if (!buffer)
        return;
    buffer->setFormatFlags(quarn::objects::primitive::FORMAT_FLAGS);
    // One extra ring and one extra side repeat the first with texture coordinates at the far end:
    // 64 rings and 32 sides make 65 * 33 = 2145 vertices.
    const std::uint32_t vertexCount = (rings + 1) * (sides + 1);
    buffer->setCount(vertexCount);
    updateVertices();
    // The vertices were just written, so a pending vertex update would only repeat the work.
    clearFlag(FLAG_VERTICES_DIRTY);

    std::vector<std::uint32_t> indices;
    indices.reserve(2 * sides * (rings + 1));
    for (std::uint32_t i = 0; i < sides; ++i)
        for (std::uint32_t j = 0; j <= rings; ++j) {
            // Column i follows side i along the whole tube; with 32 sides, ring 2 of column 0 adds
            // 67 and 66.
            indices.push_back(j * (sides + 1) + i + 1);
            indices.push_back(j * (sides + 1) + i);
        }
    quarn::objects::primitive::fillIndices(getOrCreateIndexBuffer(quarn::objects::primitive::USAGE), indices,
                                           vertexCount, quarn::graphics::PrimitiveTypeContainer::TRIANGLE_STRIP);
}

void Torus::updateVertices()
{
    quarn::graphics::VertexBuffer* buffer = getVertexBuffer();
    if (!buffer)
        return;
    const std::uint32_t rings = atLeastOne(m_rings), sides = atLeastOne(m_sides);
    const float R = m_majorRadius, r = m_minorRadius;
    auto curve = [&](float t) {
        // With q = 0 this is R; otherwise the distance from the y axis swings between R / 2 and 3R
        // / 2.
        const float k = R * (2.0f + std::sin(m_q * t)) / 2.0f;
        return Vector(k * std::cos(m_p * t), k * std::cos(m_q * t), k * std::sin(m_p * t), 1.0f);
    };
    quarn::objects::primitive::VertexWriter writer(*buffer);
    // Side i of ring j, with the texture coordinate given.
    auto write = [&](std::uint32_t j, std::uint32_t i, float u, float v) {
        const float t = float(j) * TWO_PI / float(rings);
        const Vector c = curve(t);
        const Vector ahead = curve(t + TWO_PI / 2.0f / float(rings));
        const Vector tangent = ahead - c;
        const Vector sum = ahead + c;
        // b and n are perpendicular to the tangent and to each other, spanning the plane of the
        // tube's cross-section.
        Vector b = tangent.cross(sum);
        Vector n = b.cross(tangent);
        b.normalize();
        n.normalize();
        const float a = float(i) * TWO_PI / float(sides);
        const Vector p(c.x + n.x * r * std::sin(a) + b.x * r * std::cos(a),
                       c.y + n.y * r * std::sin(a) + b.y * r * std::cos(a),
                       c.z + n.z * r * std::sin(a) + b.z * r * std::cos(a), 1.0f);
        Vector normal = p - c;
        normal.normalize();
        writer.write(p.x, p.y, p.z, normal.x, normal.y, normal.z, u, v);
    };
    for (std::uint32_t j = 0; j < rings; ++j) {
        const float v = m_vScale * float(j) / float(rings);
        for (std::uint32_t i = 0; i < sides; ++i)
            write(j, i, m_uScale * float(i) / float(sides), v);
        // The seam repeats side 0 at the far end of u.
        write(j, 0, m_uScale, v);
    }
    // The last ring reuses ring 0 rather than computing it at a full turn, so the repeated
    // positions are identical, without rounding gaps.
    for (std::uint32_t i = 0; i < sides; ++i)
        write(0, i, m_uScale * float(i) / float(sides), m_vScale);
    write(0, 0, m_uScale, m_vScale);
}

} // namespace quarn::visuals
