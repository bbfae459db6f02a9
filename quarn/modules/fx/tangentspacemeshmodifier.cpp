/*
 * Computes a tangent frame for each vertex of a mesh and stores the tangent and bitangent in named
 * vertex attributes. The format is extended first, then the frames are computed, and only then is
 * the buffer locked for writing. That order matters because offsets and stride are final only once
 * both attributes exist, and because the frame computation takes its own lock.
 */
#include "quarn/modules/fx/tangentspacemeshmodifier.h"

#include <cstring>
#include <vector>

#include "quarn/core/assert.h"
#include "quarn/core/exception.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/matrix.h"
#include "quarn/modules/fx/tangentspacevertexfilter.h"
#include "quarn/objects/visual.h"

namespace quarn::fx {

using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;

VertexAttribute TangentSpaceMeshModifier::ensureAttribute(const std::string& name, quarn::graphics::VertexBuffer& buffer)
{
    const quarn::core::Identifier identifier(name);
    if (!identifier.isValid())
        QUARN_THROW(quarn::core::Exception, "Invalid vertex attribute name '" + name + "'");
    // An existing attribute is reused as it is, so applying the modifier again doesn't grow the
    // format.
    if (!buffer.getFormat().hasAttribute(identifier)) {
        VertexFormat format = buffer.getFormat();
        format.addAttribute(VertexAttribute(identifier, 3, VertexAttribute::TYPE_FLOAT));
        buffer.setFormat(format);
    }
    const VertexAttribute attribute = buffer.getFormat().getAttribute(identifier);
    // Checked for existing attributes too, since the caller copies three floats to this offset.
    if (attribute.getSize() != 3) // reported by the name users know the check by
        quarn::core::Assert("attribute.size() == 3").setLevel(300).setLocation(QUARN_FILE, __LINE__).printValue(name, "name");
    return attribute;
}

void TangentSpaceMeshModifier::apply(quarn::objects::Visual& visual)
{
    quarn::graphics::VertexBuffer* vertices = visual.getVertexBuffer();
    if (!vertices)
        return;
    VertexAttribute tangent;
    VertexAttribute bitangent;
    if (!m_tangentAttribute.empty())
        tangent = ensureAttribute(m_tangentAttribute, *vertices);
    if (!m_bitangentAttribute.empty()) {
        bitangent = ensureAttribute(m_bitangentAttribute, *vertices);
        // Adding the bitangent may have moved the tangent.
        if (!m_tangentAttribute.empty())
            tangent = vertices->getFormat().getAttribute(tangent.getIdentifier());
    }
    std::vector<quarn::math::Matrix> matrices;
    // Throws for a mesh without texture coordinates, even when both names are empty.
    calculateTangentSpaceMatrices(visual, matrices);
    if (m_tangentAttribute.empty() && m_bitangentAttribute.empty())
        return;
    const std::uint32_t stride = vertices->getFormat().getStride();
    const std::size_t count = std::min<std::size_t>(matrices.size(), vertices->getVertexCount());
    if (count == 0)
        return;
    // Reading is included because just some bytes of each vertex are replaced and the rest must
    // survive.
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ_WRITE);
    for (std::size_t k = 0; k < count; ++k) {
        std::uint8_t* vertex = lock.data() + k * stride;
        // The matrix stores its columns one after another, four floats each: the tangent starts at
        // element 0 and the bitangent at element 4.
        if (!m_tangentAttribute.empty())
            std::memcpy(vertex + tangent.getOffset(), matrices[k].elements, 3 * sizeof(float));
        if (!m_bitangentAttribute.empty())
            std::memcpy(vertex + bitangent.getOffset(), matrices[k].elements + 4, 3 * sizeof(float));
    }
}

} // namespace quarn::fx
