#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "quarn/graphics/vertexattributeids.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/vector.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::mesh {

// Reads vertex positions from a splitter's packed vertex bytes with the
// attribute looked up once: the hot loops read every corner, and a lookup and
// a variable-length copy per read cost more than the arithmetic. Reads the
// same floats as MeshSplitter::getPosition (missing components as 0). Keeps a
// reference to the bytes, so vertices appended while it lives are read too.
class PositionReader
{
public:
    PositionReader(const quarn::graphics::VertexFormat& format, const std::vector<std::uint8_t>& data)
        : m_data(data), m_access(format, quarn::graphics::vertexattributeids::POSITION), m_stride(format.getStride())
    {
        if (const quarn::graphics::VertexAttribute* attribute =
                format.findAttribute(quarn::graphics::vertexattributeids::POSITION))
            if (attribute->getType() == quarn::graphics::VertexAttribute::TYPE_FLOAT && attribute->getSize() >= 3) {
                m_offset = attribute->getOffset();
                m_full = true;
            }
    }

    quarn::math::Vector operator()(std::uint32_t vertex) const
    {
        const std::uint8_t* at = m_data.data() + std::size_t(vertex) * m_stride;
        float p[3];
        if (m_full)
            std::memcpy(p, at + m_offset, sizeof p);
        else
            m_access.read(at, p);
        return quarn::math::Vector(p[0], p[1], p[2]);
    }

private:
    const std::vector<std::uint8_t>& m_data;
    quarn::visuals::VertexAccess m_access;
    std::uint32_t m_stride;
    std::uint32_t m_offset = 0;
    bool m_full = false;
};

} // namespace quarn::mesh
