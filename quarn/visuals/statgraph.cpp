/*
 * Plots samples as a filled strip between a curve and the base line, using two vertices per
 * sample. updateMesh sizes the buffer and updateVertices writes the positions, so a new sample
 * count flags both, while a new width or height flags the vertices alone. StatGraphUpdater copies
 * the latest samples and the maximum into the graph after recording.
 */
#include "quarn/visuals/statgraph.h"

#include <algorithm>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/visuals/statmaterials.h"

namespace quarn::visuals {

using quarn::graphics::DisplayBuffer;

void StatGraph::setSampleCount(std::int32_t count)
{
    m_sampleCount = count;
    raiseFlag(FLAG_MESH_DIRTY | FLAG_VERTICES_DIRTY);
}

void StatGraph::setWidth(float width)
{
    m_width = width;
    raiseFlag(FLAG_VERTICES_DIRTY);
}

void StatGraph::setHeight(float height)
{
    m_height = height;
    raiseFlag(FLAG_VERTICES_DIRTY);
}

void StatGraph::updateMesh()
{
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(DisplayBuffer::USAGE_DYNAMIC_DRAW);
    if (!buffer)
        return;
    buffer->setFormatFlags(quarn::graphics::VertexFormat::VF_POSITION);
    // A negative sample count is treated as zero and gives an empty buffer.
    buffer->setCount(2 * std::uint32_t(std::max(m_sampleCount, 0)));
    buffer->setPrimitiveType(quarn::graphics::VertexBuffer::TRIANGLE_STRIP);
    getOrCreateSubMesh();
    auto* material = new StatGraphMaterial;
    material->setAlpha(m_alpha);
    setMaterial(material);
}

void StatGraph::updateVertices()
{
    if (auto* material = dynamic_cast<StatGraphMaterial*>(getMaterial()))
        material->setAlpha(m_alpha);
    quarn::graphics::VertexBuffer* buffer = getVertexBuffer();
    const std::uint32_t n = std::uint32_t(std::max(m_sampleCount, 0));
    if (!buffer || buffer->getVertexCount() < 2 * n || n == 0)
        return;
    // Height 50 and maximum 200 give 0.25, so a sample of 100 is drawn at 25. A maximum of zero
    // flattens the curve instead of dividing by it.
    const float scale = m_maximum != 0.0f ? m_height / m_maximum : 0.0f;
    // Width 100 with 4 samples places them at 0, 25, 50 and 75; the last one ends a step short of
    // the full width.
    const float step = m_width / float(n);
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
    auto* out = lock.as<float>();
    float x = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i, out += 6) {
        // Until enough samples exist, the rest of the strip lies on the base line.
        const float v = i < m_values.size() ? m_values[i] : 0.0f;
        out[0] = x;
        out[1] = v * scale;
        out[2] = 0.0f;
        out[3] = x;
        out[4] = 0.0f;
        out[5] = 0.0f;
        x += step;
    }
}

void StatGraphUpdater::record(const quarn::core::StatValue& value, quarn::core::Stat& stat)
{
    StatRecorder::record(value, stat);
    if (!m_graph)
        return;
    // Clamped as in updateVertices, so the request matches the number of samples drawn.
    getLastSamples(m_graph->values(), std::uint32_t(std::max(m_graph->getSampleCount(), 0)));
    m_graph->setMaximum(getMaximum());
    m_graph->raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
}

} // namespace quarn::visuals
