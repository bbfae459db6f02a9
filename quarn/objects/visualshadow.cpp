// The extruded shadow volume that stencil shadows draw for a visual.
#include <algorithm>
#include <cmath>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"

namespace quarn::objects {

using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Matrix;
using quarn::math::Vector;

namespace {

// How far silhouette edges are pushed away from the light.
constexpr float EXTRUSION = 1000.0f;
// Room for this many shadow vertices per vertex of the visual up front.
constexpr std::uint32_t VERTICES_PER_SOURCE_VERTEX = 10;
// A silhouette edge becomes a quad of two triangles, which share no vertices in a plain triangle
// list.
constexpr std::uint32_t VERTICES_PER_EDGE = 6;

// Stride and offset are in bytes: with stride 24 and offset 12, vertex 2 is read from byte 60.
Vector positionAt(const std::uint8_t* data, std::uint32_t stride, std::uint32_t offset, std::uint32_t index)
{
    const auto* p = reinterpret_cast<const float*>(data + std::size_t(index) * stride + offset);
    return Vector(p[0], p[1], p[2], 1.0f);
}

// The comparison is exact, so even the smallest movement of the caster counts as a change.
bool sameMatrix(const Matrix& a, const Matrix& b)
{
    return std::equal(std::begin(a.elements), std::end(a.elements), std::begin(b.elements));
}

// With the light at the origin, corner (3,0,4) has length 5 and direction (0.6,0,0.8), and lands
// at (603,0,804). A corner exactly at the light has no direction and stays where it is.
Vector extrude(const Vector& corner, const Vector& light)
{
    Vector away(corner.x - light.x, corner.y - light.y, corner.z - light.z, 0.0f);
    const float length = away.length();
    if (length > 0.0f)
        away = Vector(away.x / length, away.y / length, away.z / length, 0.0f);
    return Vector(corner.x + EXTRUSION * away.x, corner.y + EXTRUSION * away.y, corner.z + EXTRUSION * away.z,
                  1.0f);
}

} // namespace

// The volume is kept between calls and rebuilt only when the caster's matrix, the light's position
// or the mesh changes. There is one cached volume per visual, so alternating between two casters
// or lights in different places rebuilds it on every call.
void Visual::updateShadowVolume(Node* caster, Node* light)
{
    if (!caster || !light)
        return;
    const Matrix& m = caster->matrixAbsolute();
    const Matrix& lightMatrix = light->matrixAbsolute();
    // Elements 12 to 14 hold the translation; the light's rotation has no influence on the volume.
    const Vector l(lightMatrix.elements[12], lightMatrix.elements[13], lightMatrix.elements[14], 1.0f);
    bool rebuild = !m_shadowMatrixCached || !sameMatrix(m, m_shadowNodeMatrix) || l.x != m_shadowLightPosition.x ||
                   l.y != m_shadowLightPosition.y || l.z != m_shadowLightPosition.z;
    // The flags have to be tested before the update, which clears them.
    if (m_flags & (FLAG_MESH_DIRTY | FLAG_VERTICES_DIRTY)) {
        updateMeshIfDirty();
        rebuild = true;
    }
    if (!m_shadowVolume) {
        m_shadowVolume = quarn::graphics::Display::instance().createVertexBuffer(Usage::USAGE_STREAM_DRAW);
        if (!m_shadowVolume)
            return;
        m_shadowVolume->setPrimitiveType(VertexBuffer::TRIANGLE_LIST);
    }
    // An empty buffer gets its format and first size here: 24 source vertices reserve 240 shadow
    // vertices, enough for 40 silhouette edges.
    if (m_shadowVolume->getSizeInBytes() == 0) {
        m_shadowVolume->setFormatFlags(VertexFormat::VF_POSITION);
        const std::uint32_t sourceVertices = m_vertexBuffer ? m_vertexBuffer->getVertexCount() : 0;
        m_shadowVolume->setCount(sourceVertices * VERTICES_PER_SOURCE_VERTEX);
        rebuild = true;
    }
    if (rebuild) {
        // These are both the cache key and the input of buildShadowVolume, so they must be stored
        // before it runs.
        m_shadowNodeMatrix = m;
        m_shadowLightPosition = l;
        m_shadowMatrixCached = true;
        buildShadowVolume();
    }
    if (m_shadowVertexCount == 0)
        return;
    if (!m_shadowVolume->isCompiled())
        m_shadowVolume->compile(nullptr);
    m_shadowVolume->bind(0);
    // The count is what the last build wrote, not the buffer's capacity, which may hold unused or
    // older vertices behind it.
    m_shadowVolume->draw(nullptr, 0, static_cast<std::int32_t>(m_shadowVertexCount));
    m_shadowVolume->unbind();
}

void Visual::buildShadowVolume()
{
    // Resetting first means that each early return below leaves nothing to draw, rather than the
    // previous volume.
    m_shadowVertexCount = 0;
    VertexBuffer* vertices = getVertexBuffer();
    if (!vertices || vertices->getVertexCount() == 0 || !m_shadowVolume ||
        !vertices->getFormat().hasFlag(VertexFormat::VF_POSITION))
        return;
    // The light is brought into the caster's space once, so the vertices can be used
    // untransformed. The extrusion distance is therefore measured in that space too.
    const Vector light = m_shadowNodeMatrix.inverse().multiply44(m_shadowLightPosition);
    const std::vector<Triangle>& list = triangles(true);
    const VertexFormat& format = vertices->getFormat();
    const std::uint32_t stride = format.getStride();
    const std::uint32_t offset = format.getOffset(VertexFormat::SLOT_POSITION);
    quarn::graphics::DisplayBufferLock source(*vertices, quarn::core::BufferBase::LOCK_READ);
    const auto* data = source.as<std::uint8_t>();

    // The sign of the dot product decides: normal (0,0,1) at the origin with the light at (0,0,5)
    // gives 5, so it is lit. A triangle seen exactly edge-on gives 0 and counts as unlit.
    auto facesLight = [&](const Triangle& triangle) {
        const Vector p = positionAt(data, stride, offset, triangle.indices[0]);
        return triangle.normal[0] * (light.x - p.x) + triangle.normal[1] * (light.y - p.y) +
                   triangle.normal[2] * (light.z - p.z) >
               0.0f;
    };
    // Which triangles face the light, once each; an edge is on the
    // silhouette when its triangle faces the light and its neighbour does
    // not (or there is none).
    std::vector<bool> lit(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        lit[i] = facesLight(list[i]);
    auto silhouette = [&](const Triangle& triangle, int edge) {
        const std::int32_t neighbour = triangle.neighbours[edge];
        return neighbour < 0 || !lit[static_cast<std::size_t>(neighbour)];
    };

    // Counted first: a silhouette may need more room than the buffer was
    // given, and the extrusion must never write past its end.
    std::uint64_t edges = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (int k = 0; lit[i] && k < 3; ++k)
            edges += silhouette(list[i], k) ? 1 : 0;
    }
    const std::uint64_t needed = edges * VERTICES_PER_EDGE;
    if (needed == 0)
        return;
    // The buffer grows before it is locked and is not shrunk here: 50 edges need 300 vertices, so
    // a buffer of 240 is enlarged, while 30 edges fit in it.
    if (needed > m_shadowVolume->getVertexCount())
        m_shadowVolume->setCount(static_cast<std::uint32_t>(needed));

    quarn::graphics::DisplayBufferLock target(*m_shadowVolume, quarn::core::BufferBase::LOCK_WRITE);
    auto* out = target.as<float>();
    // The stride is converted to floats because out is a float pointer.
    const std::uint32_t outStride = m_shadowVolume->getFormat().getStride() / sizeof(float);
    auto write = [&](const Vector& p) {
        float* v = out + std::size_t(m_shadowVertexCount) * outStride;
        v[0] = p.x;
        v[1] = p.y;
        v[2] = p.z;
        ++m_shadowVertexCount;
    };
    // This pass must select exactly the edges counted above, since the buffer was sized from that
    // count.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!lit[i])
            continue;
        const Triangle& triangle = list[i];
        for (int k = 0; k < 3; ++k) {
            if (!silhouette(triangle, k))
                continue;
            const Vector a = positionAt(data, stride, offset, triangle.indices[k]);
            // Edge k runs from corner k to the next one, so edge 2 wraps round to corner 0.
            const Vector b = positionAt(data, stride, offset, triangle.indices[(k + 1) % 3]);
            const Vector farA = extrude(a, light);
            const Vector farB = extrude(b, light);
            // Both triangles go round the quad a, farA, farB, b in the same direction, so the two
            // halves face the same way.
            for (const Vector& p : {a, farA, b, farA, farB, b})
                write(p);
        }
    }
}

} // namespace quarn::objects
