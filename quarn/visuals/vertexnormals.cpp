#include "quarn/visuals/vertexnormals.h"

#include <cmath>
#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/visual.h"

namespace quarn::visuals {

using quarn::graphics::VertexFormat;

void calculateVertexNormals(quarn::objects::Visual& visual)
{
    quarn::graphics::VertexBuffer* vertices = visual.getVertexBuffer();
    if (!vertices)
        return;
    if (!vertices->getFormat().hasFlag(VertexFormat::VF_NORMAL))
        vertices->setFormat(vertices->getFormat().withNormal());
    std::vector<quarn::objects::Triangle> triangles;
    visual.buildTriangleList(triangles, false);
    const std::uint32_t count = vertices->getVertexCount();
    std::vector<float> sums(std::size_t(count) * 3, 0.0f);
    for (const quarn::objects::Triangle& triangle : triangles)
        for (std::uint32_t index : triangle.indices)
            for (int k = 0; k < 3; ++k)
                sums[std::size_t(index) * 3 + k] += triangle.normal[k];
    const VertexFormat& format = vertices->getFormat();
    const std::uint32_t stride = format.getStride();
    const std::uint32_t offset = format.getOffset(VertexFormat::SLOT_NORMAL);
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ_WRITE);
    for (std::uint32_t v = 0; v < count; ++v) {
        float* n = reinterpret_cast<float*>(lock.data() + std::size_t(v) * stride + offset);
        const float* s = &sums[std::size_t(v) * 3];
        const float squared = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
        const float length = squared > 0.0f ? std::sqrt(squared) : 1.0f;
        for (int k = 0; k < 3; ++k)
            n[k] = s[k] / length;
    }
}

} // namespace quarn::visuals
