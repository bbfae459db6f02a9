// Collision shapes from arbitrary vertex and index data: indices past the
// vertices, NaN and infinite coordinates, coplanar and repeated points. The
// shape factories may refuse with their runtime errors (the hull builder's
// own exceptions among them); whatever they accept is built into a world and
// stepped once.
//
// Input: one byte of flags (bit 0 hull, bits 1-2 index size, bit 3 strip,
// bit 4 dynamic), one byte of vertex count (at most 64), the vertices as
// float triples, then the indices of the chosen size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/objects/visual.h"
#include "tests/support/bufferdisplay.h"

namespace {

const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

using quarn::graphics::DisplayBuffer;
using quarn::graphics::DisplayBufferLock;
using quarn::graphics::IndexBuffer;

using BufferDisplay = quarn::test::BufferDisplay<>;

const bool g_display = (quarn::graphics::Display::setInstance(new BufferDisplay), true);

class RawVisual : public quarn::objects::Visual
{
public:
    RawVisual(std::vector<float> positions, std::vector<std::uint8_t> indices, std::uint32_t indexSize, bool strip)
        : m_positions(std::move(positions)), m_indices(std::move(indices)), m_indexSize(indexSize), m_strip(strip)
    {
    }
    void updateMesh() override
    {
        auto* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
        vertices->setFormatFlags(quarn::graphics::VertexFormat::VF_POSITION);
        vertices->setCount(std::uint32_t(m_positions.size() / 3));
        if (!m_positions.empty()) {
            DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
            std::memcpy(lock.data(), m_positions.data(), m_positions.size() * sizeof(float));
        }
        IndexBuffer* indices = createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer();
        indices->setPrimitiveType(m_strip ? IndexBuffer::TRIANGLE_STRIP : IndexBuffer::TRIANGLE_LIST);
        indices->setElementSize(m_indexSize);
        indices->setCount(std::uint32_t(m_indices.size() / m_indexSize));
        if (indices->getIndexCount() > 0) {
            DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
            std::memcpy(lock.data(), m_indices.data(), std::size_t(indices->getIndexCount()) * m_indexSize);
        }
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new RawVisual(*this); }

private:
    std::vector<float> m_positions;
    std::vector<std::uint8_t> m_indices;
    std::uint32_t m_indexSize;
    bool m_strip;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t flags = data[0];
    const std::size_t vertexCount = std::min<std::size_t>(data[1], 64);
    const std::uint32_t indexSizes[4] = {1, 2, 4, 4};
    const std::uint32_t indexSize = indexSizes[(flags >> 1) & 3];
    std::size_t at = 2;
    std::vector<float> positions(vertexCount * 3, 0.0f);
    const std::size_t vertexBytes = std::min(positions.size() * sizeof(float), size - at);
    std::memcpy(positions.data(), data + at, vertexBytes);
    at += vertexBytes;
    std::vector<std::uint8_t> indices(data + at, data + size);
    indices.resize(indices.size() / indexSize * indexSize);

    quarn::core::RefPtr<RawVisual> visual = new RawVisual(positions, indices, indexSize, flags & 8);
    visual->updateMeshIfDirty();
    quarn::core::RefPtr<quarn::bullet::BulletSpace> space = new quarn::bullet::BulletSpace;
    quarn::core::RefPtr<quarn::physics::Body> body = space->createBody();
    try {
        if (flags & 1)
            body->createConvexHullShape(visual.get());
        else
            body->createMeshShape(visual.get());
    } catch (const std::runtime_error&) {
        return 0;
    } catch (const quarn::core::Exception&) {
        return 0;
    }
    body->setDynamic(flags & 16);
    body->setMass(1.0f);
    body->build();
    space->addBody(body.get());
    space->simulate(0.0, 0.02);
    return 0;
}
