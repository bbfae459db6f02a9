// Navigation meshes built from arbitrary triangle soups in a small box, then
// routes searched between points of the input. Bytes are snapped to a coarse
// grid so that walkable floors, shared edges and islands come up often.
//
// Input: one byte of triangle count (at most 48), then per triangle nine
// bytes of corner coordinates (x, y, z thrice), then pairs of route ends as
// six bytes each.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/navigation/navmesh.h"
#include "quarn/navigation/route.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "tests/support/bufferdisplay.h"

namespace {

const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

using quarn::graphics::DisplayBuffer;
using quarn::graphics::DisplayBufferLock;
using quarn::graphics::IndexBuffer;
using quarn::math::Vector;

using BufferDisplay = quarn::test::BufferDisplay<>;

const bool g_display = (quarn::graphics::Display::setInstance(new BufferDisplay), true);

class SoupVisual : public quarn::objects::Visual
{
public:
    explicit SoupVisual(std::vector<float> positions) : m_positions(std::move(positions)) {}
    void updateMesh() override
    {
        auto* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
        vertices->setFormatFlags(quarn::graphics::VertexFormat::VF_POSITION);
        vertices->setCount(std::uint32_t(m_positions.size() / 3));
        {
            DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
            std::copy(m_positions.begin(), m_positions.end(), lock.as<float>());
        }
        IndexBuffer* indices = createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer();
        indices->setElementSize(4);
        indices->setCount(std::uint32_t(m_positions.size() / 3));
        DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        for (std::uint32_t i = 0; i < indices->getIndexCount(); ++i)
            IndexBuffer::writeIndex(lock.data(), 4, i, i);
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new SoupVisual(*this); }

private:
    std::vector<float> m_positions;
};

// 16 steps of 0.5 across, 4 of 0.5 up.
Vector point(const std::uint8_t* p)
{
    return Vector(float(p[0] & 15) * 0.5f, float(p[1] & 3) * 0.5f, float(p[2] & 15) * 0.5f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t triangles = std::min<std::size_t>(data[0] % 49, (size - 1) / 9);
    std::vector<float> positions;
    for (std::size_t t = 0; t < triangles * 3; ++t) {
        const Vector v = point(data + 1 + 3 * t);
        positions.insert(positions.end(), {v.x, v.y, v.z});
    }
    if (positions.empty())
        return 0;
    quarn::core::RefPtr<quarn::objects::Visual> visual = new SoupVisual(positions);
    visual->updateMeshIfDirty();
    quarn::navigation::NavMeshRefPtr mesh = new quarn::navigation::NavMesh;
    quarn::navigation::RecastConfiguration config;
    config.rcCs = 0.25f;
    config.rcCh = 0.25f;
    config.agentRadius = 0.25f;
    try {
        mesh->build({new quarn::objects::Node(visual.get())}, config);
    } catch (const quarn::core::Exception&) {
        return 0;
    }
    for (std::size_t at = 1 + triangles * 9; at + 6 <= size; at += 6) {
        quarn::navigation::Route route =
            quarn::navigation::Route::create(*mesh, point(data + at), point(data + at + 3), 0.25f);
        route.getNextWaypoint(point(data + at), 0.5f);
    }
    return 0;
}
