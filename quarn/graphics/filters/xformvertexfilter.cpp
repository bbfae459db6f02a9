/*
 * Copies the vertices to the target and changes them there: positions and normals by m_matrix,
 * texture sets by m_textureMatrix. A matrix that is exactly the identity switches its half off,
 * and with both off only the copy remains.
 */
#include "quarn/graphics/filters/xformvertexfilter.h"

#include <cstring>

#include "quarn/graphics/filters/vertexmath.h"
#include "quarn/graphics/vertexattributeids.h"

namespace quarn::graphics::filters {

void XFormVertexFilter::transform(const std::uint8_t* source, std::uint8_t* target, std::uint32_t count)
{
    const std::uint32_t stride = m_format.getStride();
    const bool moves = !detail::isIdentity(m_matrix);
    const bool maps = !detail::isIdentity(m_textureMatrix);
    // Must come before the early return, since the target has to be filled even when neither
    // matrix changes anything. memmove also allows the two buffers to overlap.
    if (source != target)
        std::memmove(target, source, std::size_t(count) * stride);
    if (!moves && !maps)
        return;

    // Only attributes the format really has are touched.
    const bool positions = moves && detail::hasFloats(m_format, vertexattributeids::POSITION, 3);
    const bool normals = moves && detail::hasFloats(m_format, vertexattributeids::NORMAL, 3);
    const std::uint32_t positionAt = m_format.getOffset(VertexFormat::SLOT_POSITION);
    const std::uint32_t normalAt = m_format.getOffset(VertexFormat::SLOT_NORMAL);
    const std::uint32_t sets = maps ? m_format.getTextureCoordinateCount() : 0;
    const float* t = m_textureMatrix.elements;

    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t* vertex = target + std::size_t(i) * stride;
        if (positions)
            detail::write3(vertex + positionAt, detail::point(m_matrix, detail::read3(vertex + positionAt)));
        if (normals) {
            quarn::math::Vector n = detail::direction(m_matrix, detail::read3(vertex + normalAt));
            // A scale in the matrix changes the length: a uniform scale of 2 would leave a unit
            // normal 2 long.
            n.normalize();
            detail::write3(vertex + normalAt, n);
        }
        for (std::uint32_t set = 0; set < sets; ++set) {
            if (!detail::hasFloats(m_format, VertexFormat::textureCoordinateAttribute(int(set)), 2))
                continue;
            float uv[2];
            std::uint8_t* at = vertex + m_format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0 + int(set));
            std::memcpy(uv, at, sizeof uv);
            // Both results come from the old pair, so they are built before anything is written.
            // With t[0] = t[5] = 2, t[8] = 0.5 and the other terms 0, (0.25, 0.5) becomes (1, 1).
            const float mapped[2] = {t[0] * uv[0] + t[4] * uv[1] + t[8], t[1] * uv[0] + t[5] * uv[1] + t[9]};
            std::memcpy(at, mapped, sizeof mapped);
        }
    }
}

} // namespace quarn::graphics::filters
