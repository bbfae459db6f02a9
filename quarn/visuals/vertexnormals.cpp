/*
 * Computes smooth vertex normals for a visual from its triangles. Face normals are summed per
 * vertex index across the sub-meshes, then each sum is scaled to unit length and written into the
 * vertex buffer. Vertices at the same position but with different indices are not merged, so an
 * edge between them stays hard.
 */
#include "quarn/visuals/vertexnormals.h"

#include <cmath>
#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/trianglewalk.h"
#include "quarn/objects/visual.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::visuals {

using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;

void calculateVertexNormals(quarn::objects::Visual& visual)
{
    // A pending mesh rebuild has to run first; done later, it could overwrite the normals.
    visual.updateMeshIfDirty();
    quarn::graphics::VertexBuffer* vertices = visual.getVertexBuffer();
    if (!vertices)
        return;
    // The normal has to be in the format before the stride and offsets below are read, as adding
    // it changes the vertex layout.
    if (!vertices->getFormat().hasFlag(VertexFormat::VF_NORMAL))
        vertices->setFormat(vertices->getFormat().withNormal());
    const VertexFormat& format = vertices->getFormat();
    const std::uint32_t count = vertices->getVertexCount();
    const std::uint32_t stride = format.getStride();
    const VertexAccess positions(format, VertexAttribute::POSITION.getIdentifier());
    const VertexAccess normals(format, VertexAttribute::NORMAL.getIdentifier());
    if (count == 0)
        return;
    std::vector<float> sums(std::size_t(count) * 3, 0.0f);
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ_WRITE);
    auto position = [&](std::uint32_t v, double out[3]) {
        float p[3];
        positions.read(lock.data() + std::size_t(v) * stride, p);
        for (int k = 0; k < 3; ++k)
            out[k] = p[k];
    };
    // Every triangle adds its unit face normal to its corners, whatever
    // its area.
    for (const quarn::objects::SubMeshRefPtr& subMesh : visual.getSubMeshes()) {
        if (!subMesh->getIndexBuffer())
            continue;
        quarn::objects::walkTriangles(*subMesh->getIndexBuffer(), count, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            double p0[3], p1[3], p2[3];
            position(a, p0);
            position(b, p1);
            position(c, p2);
            const double ux = p1[0] - p0[0], uy = p1[1] - p0[1], uz = p1[2] - p0[2];
            const double vx = p2[0] - p0[0], vy = p2[1] - p0[1], vz = p2[2] - p0[2];
            const double n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
            const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // Skips degenerate triangles; the negated test also skips a length that is NaN, which
            // a plain less-than would let through.
            if (!(length >= 2.220446049250313e-16))
                return;
            for (std::uint32_t v : {a, b, c})
                for (int k = 0; k < 3; ++k)
                    sums[std::size_t(v) * 3 + k] += float(n[k] / length);
        });
    }
    for (std::uint32_t v = 0; v < count; ++v) {
        const float* s = &sums[std::size_t(v) * 3];
        const float squared = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
        // A vertex that no triangle touched, or whose faces cancel out, gets a zero normal instead
        // of a division by zero. A sum of (1, 1, 0) from two faces becomes about (0.707, 0.707,
        // 0).
        const float length = squared > 0.0f ? std::sqrt(squared) : 1.0f;
        const float n[3] = {s[0] / length, s[1] / length, s[2] / length};
        normals.write(lock.data() + std::size_t(v) * stride, n);
    }
}

} // namespace quarn::visuals
