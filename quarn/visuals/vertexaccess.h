#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexformat.h"

namespace quarn::visuals {

// Reads and writes of up to three float components of a vertex attribute.
// Imported formats may give positions or normals fewer components (or none):
// missing components read as 0 and are never written.
class VertexAccess
{
public:
    VertexAccess(const quarn::graphics::VertexFormat& format, quarn::core::Identifier identifier)
    {
        const quarn::graphics::VertexAttribute* attribute = format.findAttribute(identifier);
        if (attribute && attribute->getType() == quarn::graphics::VertexAttribute::TYPE_FLOAT) {
            m_offset = attribute->getOffset();
            m_components = std::min<std::uint32_t>(attribute->getSize(), 3);
        }
    }

    bool present() const { return m_components > 0; }

    // Three components, the usual case, copy at a fixed size.
    void read(const std::uint8_t* vertex, float out[3]) const
    {
        if (m_components == 3) {
            std::memcpy(out, vertex + m_offset, 3 * sizeof(float));
            return;
        }
        out[0] = out[1] = out[2] = 0.0f;
        std::memcpy(out, vertex + m_offset, m_components * sizeof(float));
    }
    void write(std::uint8_t* vertex, const float in[3]) const
    {
        if (m_components == 3)
            std::memcpy(vertex + m_offset, in, 3 * sizeof(float));
        else
            std::memcpy(vertex + m_offset, in, m_components * sizeof(float));
    }

private:
    std::uint32_t m_offset = 0;
    std::uint32_t m_components = 0;
};

} // namespace quarn::visuals
