/*
 * Draws corner brackets as a line list, rebuilt by updateMesh from the stored centre, minimum and
 * maximum. setDimensions replaces the three together and marks the mesh dirty, so the lines follow
 * on the next update.
 */
#include "quarn/objects/borderbox.h"

#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/primitivegeometry.h"

namespace quarn::objects {

using quarn::graphics::VertexFormat;
using quarn::math::Vector;

BorderBox::BorderBox(const Vector& center, const Vector& minimum, const Vector& maximum)
    : m_center(center), m_minimum(minimum), m_maximum(maximum)
{
}

void BorderBox::setDimensions(const Vector& center, const Vector& minimum, const Vector& maximum)
{
    m_center = center;
    m_minimum = minimum;
    m_maximum = maximum;
    raiseFlag(FLAG_MESH_DIRTY);
}

void BorderBox::updateMesh()
{
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(primitive::USAGE);
    if (!buffer)
        return;
    buffer->setFormatFlags(VertexFormat::VF_POSITION);
    buffer->setPrimitiveType(quarn::graphics::VertexBuffer::LINE_LIST);
    // 8 corners with 3 strokes of 2 ends each; the loops below must write exactly this many.
    buffer->setCount(48);

    const float minimum[3] = {m_minimum.x, m_minimum.y, m_minimum.z};
    const float maximum[3] = {m_maximum.x, m_maximum.y, m_maximum.z};
    const float center[3] = {m_center.x, m_center.y, m_center.z};
    float size[3], low[3], high[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Worked for one axis from 0 to 10 with centre 5: size is 10.4, low is -5 - 0.208 = -5.208
        // and high is 5.208.
        size[axis] = (maximum[axis] - minimum[axis]) * 1.04f;
        low[axis] = minimum[axis] - center[axis] - 0.02f * size[axis];
        high[axis] = maximum[axis] - center[axis] + 0.02f * size[axis];
    }
    {
        primitive::VertexWriter writer(*buffer);
        // Corner k takes the high side on axis a when bit a of k is set.
        for (int corner = 0; corner < 8; ++corner) {
            float p[3];
            for (int axis = 0; axis < 3; ++axis)
                p[axis] = (corner >> axis) & 1 ? high[axis] : low[axis];
            for (int axis = 0; axis < 3; ++axis) {
                float q[3] = {p[0], p[1], p[2]};
                // Strokes run inwards: up from a low corner, down from a high one. Each is a
                // quarter of size, so about half of every edge stays open between two brackets.
                q[axis] += ((corner >> axis) & 1 ? -0.25f : 0.25f) * size[axis];
                writer.write(p[0], p[1], p[2], 0, 0, 0, 0, 0);
                writer.write(q[0], q[1], q[2], 0, 0, 0, 0, 0);
            }
        }
    }
    getOrCreateSubMesh();
}

} // namespace quarn::objects
