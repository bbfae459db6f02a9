/*
 * Copies the vertices to the target, then overwrites one texture coordinate pair in each with two
 * components of its transformed position, chosen by its transformed normal. After the copy only
 * the target is read and written, so source and target may be the same buffer. A format that lacks
 * a needed attribute gets the plain copy.
 */
#include "quarn/graphics/filters/worlduvvertexfilter.h"

#include <cstring>

#include "quarn/graphics/filters/vertexmath.h"
#include "quarn/graphics/vertexattributeids.h"

namespace quarn::graphics::filters {

void WorldUVVertexFilter::transform(const std::uint8_t* source, std::uint8_t* target, std::uint32_t count)
{
    const std::uint32_t stride = m_format.getStride();
    if (source != target)
        std::memmove(target, source, std::size_t(count) * stride);
    // The projection needs positions, normals and the texture set it fills.
    if (!detail::hasFloats(m_format, vertexattributeids::POSITION, 3) ||
        !detail::hasFloats(m_format, vertexattributeids::NORMAL, 3) ||
        !detail::hasFloats(m_format, VertexFormat::textureCoordinateAttribute(m_textureUnit), 2))
        return;
    const std::uint32_t positionAt = m_format.getOffset(VertexFormat::SLOT_POSITION);
    const std::uint32_t normalAt = m_format.getOffset(VertexFormat::SLOT_NORMAL);
    const std::uint32_t uvAt = m_format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0 + m_textureUnit);

    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t* vertex = target + std::size_t(i) * stride;
        quarn::math::Vector n = detail::read3(vertex + normalAt);
        n.normalize();
        const quarn::math::Vector p = detail::point(m_matrix, detail::read3(vertex + positionAt));
        n = detail::direction(m_matrix, n);
        // Strict comparisons: a zero normal, whose division gives no finite
        // value, ends in (0, 0).
        float uv[2] = {0.0f, 0.0f};
        // The order matters: y is tested first, so (0.7, 0.6, 0.39) takes x and z although its x
        // is larger. A unit normal has a component of at least 0.577 in size, so one branch
        // applies as long as the matrix keeps lengths.
        if (n.y > 0.5f || n.y < -0.5f) {
            uv[0] = p.x;
            uv[1] = p.z;
        } else if (n.x > 0.5f || n.x < -0.5f) {
            uv[0] = p.y;
            uv[1] = p.z;
        } else if (n.z > 0.5f || n.z < -0.5f) {
            uv[0] = p.y;
            uv[1] = p.x;
        }
        std::memcpy(vertex + uvAt, uv, sizeof uv);
    }
}

} // namespace quarn::graphics::filters
