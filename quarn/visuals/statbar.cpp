/*
 * Draws a row of coloured rectangles, one per value, that together span the bar's width.
 * updateMesh sizes the buffers for four vertices and six indices per value; updateVertices then
 * fills in positions and colours, and needs updateMesh to have run for the present number of
 * values. StatBarUpdater stores a recorder's mean in one value and flags the vertices for
 * rewriting.
 */
#include "quarn/visuals/statbar.h"

#include "quarn/graphics/colorcomponenttobyte.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/visuals/statmaterials.h"

namespace quarn::visuals {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::IndexBuffer;

namespace {

// Position and colour bytes r, g, b, a.
constexpr std::uint32_t FORMAT_FLAGS = 5;

// Written straight into the locked vertex buffer, so its layout must match FORMAT_FLAGS byte for
// byte.
struct BarVertex
{
    float x, y, z;
    std::uint8_t rgba[4];
};
static_assert(sizeof(BarVertex) == 16);

} // namespace

void StatBar::segmentColor(std::uint32_t index, std::uint8_t rgb[3])
{
    // Index 0 gives white, 3 gives (0, 0, 255), 7 gives black, and 8 is white again.
    for (int channel = 0; channel < 3; ++channel)
        rgb[channel] = (index >> channel) & 1 ? 0 : 255;
}

void StatBar::updateMesh()
{
    const std::uint32_t n = std::uint32_t(m_values.size());
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(DisplayBuffer::USAGE_DYNAMIC_DRAW);
    if (!buffer)
        return;
    buffer->setFormatFlags(FORMAT_FLAGS);
    buffer->setCount(4 * n);

    IndexBuffer* indices = getOrCreateIndexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    if (indices) {
        indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
        // The index buffer may be longer than needed after the number of values drops; the range
        // limits drawing to the current segments.
        indices->setRange(0, std::int32_t(6 * n));
        // Two-byte indices reach vertex 65535, which is enough for 16384 segments.
        indices->setElementSize(2);
        // The pattern depends on position alone, so a buffer that is long enough is reused
        // unchanged.
        if (indices->getIndexCount() < 6 * n) {
            indices->setCount(0);
            indices->setCount(6 * n);
            quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
            std::uint32_t position = 0;
            for (std::uint32_t i = 0; i < n; ++i) {
                // Segment 1 starts at vertex 4 and gets the triangles 4, 5, 6 and 6, 5, 7.
                const std::uint32_t b = 4 * i;
                for (std::uint32_t index : {b, b + 1, b + 2, b + 2, b + 1, b + 3})
                    IndexBuffer::writeIndex(lock.data(), 2, position++, index);
            }
        }
    }
    setMaterial(new StatBarMaterial);
}

void StatBar::updateVertices()
{
    quarn::graphics::VertexBuffer* buffer = getVertexBuffer();
    if (!buffer || buffer->getVertexCount() < 4 * m_values.size())
        return;
    float sum = 0.0f;
    for (float value : m_values)
        sum += value;
    // Nothing to divide by: the last vertices stay.
    if (!(sum > 0.0f))
        return;
    // With width 10 and values 1 and 3 the scale is 2.5, so the segments run from 0 to 2.5 and
    // from 2.5 to 10.
    const float scale = m_width / sum;
    const std::uint8_t alpha = quarn::graphics::colorComponentToByte(m_alpha);
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
    auto* out = lock.as<BarVertex>();
    float x0 = 0.0f;
    for (std::uint32_t i = 0; i < m_values.size(); ++i) {
        const float x1 = x0 + m_values[i] * scale;
        std::uint8_t rgb[3];
        segmentColor(i, rgb);
        // Upper left, lower left, upper right, lower right: the order the index pattern in
        // updateMesh relies on.
        const float corners[4][2] = {{x0, m_height}, {x0, 0.0f}, {x1, m_height}, {x1, 0.0f}};
        for (int k = 0; k < 4; ++k)
            out[4 * i + k] = {corners[k][0], corners[k][1], 0.0f, {rgb[0], rgb[1], rgb[2], alpha}};
        x0 = x1;
    }
}

void StatBarUpdater::record(const quarn::core::StatValue& value, quarn::core::Stat& stat)
{
    StatRecorder::record(value, stat);
    if (!m_bar)
        return;
    std::vector<float>& values = m_bar->values();
    // The checks guard against a bar with fewer values than this index and against dividing by
    // zero samples.
    if (m_index < values.size() && getSampleCount() > 0)
        values[m_index] = getSum() / float(getSampleCount());
    m_bar->raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
}

} // namespace quarn::visuals
