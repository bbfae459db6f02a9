#include "quarn/visuals/geometry/meshcleaner.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/indexiterator.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/visual.h"
#include "quarn/visuals/geometry/face.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::visuals::geometry {

using quarn::graphics::IndexBuffer;

namespace {

// Tells whether an interior angle, given by its cosine, is within the
// largest allowed. The arc cosine falls as the cosine rises, by at least as
// much: a cosine clearly above the limit's is an angle clearly below the
// limit, one clearly below it an angle clearly above, whatever the rounding
// of either function. Only cosines near the limit's need the arc cosine.
// No arc cosine exceeds pi: a limit clearly above it lets every angle pass.
class AngleLimit
{
public:
    explicit AngleLimit(double maximumAngle) : m_maximum(maximumAngle)
    {
        m_always = maximumAngle >= 3.2;
        m_shortcut = maximumAngle > 0.0 && maximumAngle < 3.14159;
        if (m_shortcut) {
            const double cosine = std::cos(maximumAngle);
            m_above = cosine + MARGIN;
            m_below = cosine - MARGIN;
        }
    }

    bool passesEvery() const { return m_always; }

    bool within(double cosine) const
    {
        if (m_always)
            return true;
        if (m_shortcut) {
            if (cosine > m_above)
                return true;
            if (cosine < m_below)
                return false;
        }
        return std::acos(cosine) <= m_maximum;
    }

private:
    static constexpr double MARGIN = 1e-9;
    double m_maximum;
    bool m_always = false;
    bool m_shortcut = false;
    double m_above = 0.0;
    double m_below = 0.0;
};

// Whether the triangle is kept by the area and angle thresholds. A triangle
// of some area has no edge of length 0, so no angle is NaN: the largest is
// within the limit when each one is.
bool acceptable(const Position& p0, const Position& p1, const Position& p2, double minimumArea, const AngleLimit& limit)
{
    const Position c = triangleCross(p0, p1, p2);
    const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (!(length >= DBL_EPSILON) || minimumArea > length / 2)
        return false;
    if (limit.passesEvery())
        return true;
    return limit.within(interiorCosine(p0, p1, p2)) && limit.within(interiorCosine(p1, p0, p2)) &&
           limit.within(interiorCosine(p2, p0, p1));
}

void rewriteAsList(IndexBuffer& buffer, const std::vector<std::uint32_t>& kept)
{
    const std::uint32_t size = buffer.getElementSize();
    buffer.setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    buffer.setCount(std::uint32_t(kept.size()));
    quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
    for (std::size_t i = 0; i < kept.size(); ++i)
        IndexBuffer::writeIndex(lock.data(), size, std::uint32_t(i), kept[i]);
}

} // namespace

void MeshCleaner::apply(quarn::objects::Visual& visual)
{
    m_removedFaces = 0;
    quarn::graphics::VertexBuffer* vertices = visual.getVertexBuffer();
    if (!vertices)
        return;
    const quarn::graphics::VertexFormat& format = vertices->getFormat();
    const std::uint32_t vertexCount = vertices->getVertexCount();
    const VertexAccess positions(format, quarn::graphics::VertexAttribute::POSITION.getIdentifier());
    const std::uint32_t stride = format.getStride();
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
    const std::uint8_t* data = lock.data();
    auto position = [&](std::uint32_t index) {
        float xyz[3];
        positions.read(data + std::size_t(index) * stride, xyz);
        return Position{xyz[0], xyz[1], xyz[2]};
    };
    const AngleLimit limit(m_maximumAngle);
    for (const quarn::objects::SubMeshRefPtr& subMesh : visual.getSubMeshes()) {
        IndexBuffer* indices = subMesh->getIndexBuffer();
        if (!indices || indices->getIndexCount() == 0 || !IndexBuffer::isTriangleType(indices->getPrimitiveType()))
            continue;
        std::vector<std::uint32_t> kept;
        {
            quarn::graphics::PrimitiveIterator it(*indices);
            std::uint32_t t[3];
            for (;;) {
                it.next(t);
                if (it.atEnd())
                    break;
                it.advance();
                if (t[0] >= vertexCount || t[1] >= vertexCount || t[2] >= vertexCount)
                    continue;
                if (acceptable(position(t[0]), position(t[1]), position(t[2]), m_minimumArea, limit))
                    kept.insert(kept.end(), t, t + 3);
            }
        }
        if (kept.empty())
            throw quarn::core::Exception("No valid faces in index buffer!", QUARN_FILE, __LINE__,
                "quarn::visuals::geometry::MeshCleaner::apply");
        const std::uint32_t primitives = indices->countPrimitives(indices->getIndexCount());
        const std::uint32_t survivors = std::uint32_t(kept.size() / 3);
        if (survivors < primitives) {
            m_removedFaces += std::int32_t(primitives - survivors);
            rewriteAsList(*indices, kept);
        }
    }
}

} // namespace quarn::visuals::geometry
