/*
 * Picks points spread over a visual's surface. The constructor copies the vertex positions and
 * gives each triangle the running sum of the sampler's weights; emit searches those sums for a
 * random value, lets the sampler choose a point in the triangle found, then rotates and moves it.
 * Later changes to the visual's vertices are not seen. The triangle choice draws from the
 * emitter's generator and the default sampler from its own shared one, so repeating a run needs
 * both set.
 */
#include "quarn/physics/particlesystem/triangleemitter.h"

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/trianglewalk.h"
#include "quarn/objects/visual.h"

namespace quarn::physics::particlesystem {

using quarn::graphics::DisplayBufferLock;
using quarn::math::Vector;

quarn::math::Random& DefaultTriangleEmitterImpl::random()
{
    static quarn::math::Random state(0);
    return state;
}

float DefaultTriangleEmitterImpl::triangleWeight(const Points& v, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2)
{
    return (v[i1] - v[i0]).cross(v[i2] - v[i0]).length();
}

Vector DefaultTriangleEmitterImpl::samplePoint(const Points& v, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2)
{
    float s = static_cast<float>(random().next());
    float t = static_cast<float>(random().next());
    // Folds the unit square onto the triangle: 0.8 and 0.6 become 0.2 and 0.4, leaving 0.4 for the
    // third corner. Unfolded, that weight would be -0.4 and the point would lie outside.
    if (s + t > 1.0f) {
        s = 1.0f - s;
        t = 1.0f - t;
    }
    return v[i0] * s + v[i1] * t + v[i2] * (1.0f - s - t);
}

TriangleEmitter::TriangleEmitter(quarn::objects::Visual* visual, DefaultTriangleEmitterImpl* sampler)
    : m_random(emitterSeedSource().getState()), m_sampler(sampler ? sampler : new DefaultTriangleEmitterImpl)
{
    emitterSeedSource().next();
    if (!visual)
        return;
    if (!visual->getVertexBuffer())
        visual->updateMesh();
    quarn::graphics::VertexBuffer* buffer = visual->getVertexBuffer();
    if (!buffer || buffer->getVertexCount() == 0)
        return;
    {
        const auto& format = buffer->getFormat();
        const std::uint32_t offset = format.getOffset(quarn::graphics::VertexFormat::SLOT_POSITION);
        DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ);
        for (std::uint32_t i = 0; i < buffer->getVertexCount(); ++i)
            m_vertices.emplace_back(reinterpret_cast<const float*>(lock.data() + i * format.getStride() + offset));
    }
    const auto vertexCount = static_cast<std::uint32_t>(m_vertices.size());
    float sum = 0.0f;
    // Lists, strips and fans alike (the primitives are strips); triangles
    // naming a vertex past the copied ones are skipped.
    for (const auto& subMesh : visual->getSubMeshes()) {
        quarn::graphics::IndexBuffer* indices = subMesh ? subMesh->getIndexBuffer() : nullptr;
        if (!indices)
            continue;
        quarn::objects::walkTriangles(*indices, vertexCount, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            // Weights of 2, 3 and 5 store the sums 2, 5 and 10. The search in emit needs sums that
            // do not fall, so a sampler must not return negative weights.
            sum += m_sampler->triangleWeight(m_vertices, a, b, c);
            m_triangles.push_back({a, b, c, sum});
        });
    }
}

void TriangleEmitter::emit(Vector& out)
{
    if (m_triangles.empty()) {
        out = Vector();
        return;
    }
    const float r = static_cast<float>(m_random.next()) * m_triangles.back().areaSum;
    int lo = 0;
    int hi = static_cast<int>(m_triangles.size()) - 1;
    int mid = 0;
    // With sums of 2, 5 and 10, a value of 4 lies between 2 and 5 and picks the second triangle. A
    // value below the first sum fails the mid > 0 test, and the loop runs out with mid at 0, the
    // right triangle.
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        const float sum = m_triangles[mid].areaSum;
        if ((mid > 0 && r > m_triangles[mid - 1].areaSum && r < sum) || r == sum)
            break;
        if (r > sum)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    const Triangle& t = m_triangles[mid];
    // The rotation turns the point around the visual's origin before the position is added; the
    // offset is not used.
    Vector point = m_rotation.rotate(m_sampler->samplePoint(m_vertices, t.i0, t.i1, t.i2)) + m_position;
    point.w = 1.0f;
    out = point;
}

} // namespace quarn::physics::particlesystem
