/*
 * Builds a line arrow whose shaft follows the length while the head keeps its size. setLength
 * stores the value, and updateMesh writes the vertices from it.
 */
#include "quarn/objects/arrow.h"

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/primitivegeometry.h"

namespace quarn::objects {

using quarn::graphics::VertexFormat;

namespace {

// The head strokes are this long along x and z.
constexpr float HEAD = 0.1f;

} // namespace

void Arrow::setLength(float length) { primitive::setParameter(*this, m_length, length); }

void Arrow::updateMesh()
{
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(primitive::USAGE);
    if (!buffer)
        return;
    buffer->setFormatFlags(VertexFormat::VF_POSITION);
    buffer->setPrimitiveType(quarn::graphics::VertexBuffer::LINE_LIST);
    buffer->setCount(6);
    const float l = m_length;
    // Pairs of points form the shaft and two head strokes; length 1 gives strokes from (1,0,0) to
    // (0.9,0,-0.1) and (0.9,0,0.1).
    const float points[6][3] = {{0, 0, 0}, {l, 0, 0}, {l, 0, 0}, {l - HEAD, 0, -HEAD}, {l, 0, 0}, {l - HEAD, 0, HEAD}};
    {
        primitive::VertexWriter writer(*buffer);
        for (const auto& p : points)
            writer.write(p[0], p[1], p[2], 0, 0, 0, 0, 0);
    }
    getOrCreateSubMesh();
}

} // namespace quarn::objects
