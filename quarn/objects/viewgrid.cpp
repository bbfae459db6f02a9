/*
 * Builds the grid's line mesh: two vertices for each line, first the lines along one side, then
 * those across it, all moved by the position transform. A new step size only marks the mesh dirty,
 * and updateMesh does the work.
 */
#include "quarn/objects/viewgrid.h"

#include <vector>

#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/primitivegeometry.h"

namespace quarn::objects {

using quarn::graphics::VertexFormat;
using quarn::math::Vector;

void ViewGrid::setStepSize(float stepSize)
{
    m_stepSize = stepSize;
    raiseFlag(FLAG_MESH_DIRTY);
}

void ViewGrid::updateMesh()
{
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(primitive::USAGE);
    if (!buffer)
        return;
    buffer->setCount(0);
    buffer->setFormatFlags(VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL);

    // first and second name the coordinates that span the plane, and axis is the direction left
    // over, used as the normal.
    int first = 0, second = 1;
    Vector axis(0.0f, 0.0f, 1.0f, 0.0f);
    switch (getPlane()) {
    case PLANE_XY:
        break;
    case PLANE_XZ:
        second = 2;
        axis = Vector(0.0f, 1.0f, 0.0f, 0.0f);
        break;
    case PLANE_YZ:
        first = 1;
        second = 2;
        axis = Vector(1.0f, 0.0f, 0.0f, 0.0f);
        break;
    default:
        return;
    }
    // With 4 by 2 points and a step of 0.5, halfW is 2 and halfH is 1, the spans are 1 and 0.5,
    // and 3 + 5 = 8 lines need 16 vertices.
    const std::int64_t halfW = getWidthPoints() / 2, halfH = getHeightPoints() / 2;
    const float d = m_stepSize;
    const float spanW = float(getWidthPoints()) * d / 2, spanH = float(getHeightPoints()) * d / 2;
    const std::uint32_t lines = std::uint32_t((2 * halfH + 1) + (2 * halfW + 1));
    buffer->setCount(2 * lines);

    const quarn::math::Matrix& m = getPositionTransform();
    const Vector normal = m.multiply333(axis);
    std::vector<std::uint32_t> indices;
    indices.reserve(2 * lines);
    {
        primitive::VertexWriter writer(*buffer);
        auto point = [&](float a, float b) {
            float p[3] = {0.0f, 0.0f, 0.0f};
            p[first] = a;
            p[second] = b;
            const Vector q = m.multiply44(Vector(p[0], p[1], p[2], 1.0f));
            // Read before the write, so this is the index of the vertex about to be written.
            indices.push_back(writer.written());
            writer.write(q.x, q.y, q.z, normal.x, normal.y, normal.z, 0, 0);
        };
        // Counting in whole steps and multiplying keeps rounding errors from adding up across the
        // grid.
        for (std::int64_t k = -halfH; k <= halfH; ++k) {
            point(-spanW, float(k) * d);
            point(spanW, float(k) * d);
        }
        for (std::int64_t k = -halfW; k <= halfW; ++k) {
            point(float(k) * d, -spanH);
            point(float(k) * d, spanH);
        }
    }
    primitive::fillIndices(getOrCreateIndexBuffer(primitive::USAGE), indices, 2 * lines,
                           quarn::graphics::PrimitiveTypeContainer::LINE_LIST);
}

} // namespace quarn::objects
