/*
 * Vertices move through three stages: addVertex appends them to a batch's pending list, commit
 * turns that list into the committed one, and updateVertices copies the committed lists of the
 * batches one after another into the visual's vertex buffer. Each batch's index buffer carries no
 * index data from here, only a primitive type and the range of vertices to draw. Pending vertices
 * are therefore not drawn until a commit and a later updateVertices.
 */
#include "quarn/visuals/immediatemodevisual.h"

#include <bit>
#include <cstring>
#include <optional>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::visuals {

using quarn::graphics::DisplayBuffer;
using quarn::math::Vector;

ImmediateModeVisual::ImmediateModeVisual() = default;

// The line batch pointer stays null in the copy, because the source's pointer names a batch that
// the source owns.
ImmediateModeVisual::ImmediateModeVisual(const ImmediateModeVisual& other) : Visual(other)
{
    for (const std::unique_ptr<Batch>& batch : other.m_batches) {
        quarn::graphics::IndexBuffer* indices = batch->m_subMesh ? batch->m_subMesh->getIndexBuffer() : nullptr;
        begin(indices ? indices->getPrimitiveType() : quarn::graphics::PrimitiveTypeContainer::LINE_LIST);
    }
}

ImmediateModeVisual::~ImmediateModeVisual() = default;

void ImmediateModeVisual::getExtent(Vector& minimum, Vector& maximum)
{
    minimum = Vector(-EXTENT, -EXTENT, -EXTENT, 1.0f);
    maximum = Vector(EXTENT, EXTENT, EXTENT, 1.0f);
}

ImmediateModeVisual::Batch* ImmediateModeVisual::begin(quarn::graphics::PrimitiveTypeContainer::Type type)
{
    auto batch = std::make_unique<Batch>();
    batch->m_subMesh = createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW);
    if (quarn::graphics::IndexBuffer* indices = batch->m_subMesh->getIndexBuffer())
        indices->setPrimitiveType(type);
    // Batches are held by pointer, so the address handed to the caller stays valid when the vector
    // grows.
    m_batches.push_back(std::move(batch));
    return m_batches.back().get();
}

// Adding 256.5 moves 0 to 1 into the span from 256 to 512 and rounds: 0.5 gives 384, hence 128,
// and 1 gives 511.5, hence 255. The cast drops the exponent bits. Outside the span the result is
// no longer the nearest byte: 2 gives 766.5 and reads as 127.
std::uint8_t ImmediateModeVisual::colorByte(float c)
{
    // Between 256 and 512 a float's mantissa counts in steps of 1/256 of
    // its exponent's span: its top bits are the integer part above 256.
    return static_cast<std::uint8_t>(std::bit_cast<std::uint32_t>(c * 255.0f + 256.5f) >> 15);
}

void ImmediateModeVisual::addVertex(const quarn::graphics::Color& color, const Vector& position, Batch* batch)
{
    if (!batch)
        return;
    batch->m_pending.push_back({position.x, position.y, position.z,
                                {colorByte(color.r), colorByte(color.g), colorByte(color.b), colorByte(color.a)},
                                0.0f, 0.0f});
}

void ImmediateModeVisual::commit(Batch* batch)
{
    if (!batch)
        return;
    // The swap hands the old committed storage back as the next pending list, so its capacity is
    // reused. A commit with nothing pending leaves the batch empty.
    batch->m_pending.swap(batch->m_committed);
    batch->m_pending.clear();
}

void ImmediateModeVisual::updateMesh()
{
    if (quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(DisplayBuffer::USAGE_DYNAMIC_DRAW))
        buffer->setFormatFlags(FORMAT_FLAGS);
}

void ImmediateModeVisual::updateVertices()
{
    std::size_t total = 0;
    for (const std::unique_ptr<Batch>& batch : m_batches)
        total += batch->m_committed.size();
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    if (!buffer)
        return;
    if (buffer->getFormat().getFlags() != FORMAT_FLAGS)
        buffer->setFormatFlags(FORMAT_FLAGS);
    // The buffer only grows; surplus vertices lie outside the ranges set below.
    if (buffer->getVertexCount() < total) {
        buffer->setCount(0);
        buffer->setCount(std::uint32_t(total));
    }
    // An empty frame leaves the buffer unlocked and only empties the ranges.
    std::optional<quarn::graphics::DisplayBufferLock> lock;
    if (total > 0)
        lock.emplace(*buffer, quarn::core::BufferBase::LOCK_WRITE);
    auto* out = lock ? lock->as<Vertex>() : nullptr;
    // Batches of 4 and 6 vertices get the ranges (0, 4) and (4, 6).
    std::uint32_t first = 0;
    for (const std::unique_ptr<Batch>& batch : m_batches) {
        const std::uint32_t count = std::uint32_t(batch->m_committed.size());
        if (count > 0)
            std::memcpy(out + first, batch->m_committed.data(), count * sizeof(Vertex));
        // setRange tells the index buffer's listeners only of a change.
        if (quarn::graphics::IndexBuffer* indices = batch->m_subMesh->getIndexBuffer())
            indices->setRange(first, std::int32_t(count));
        first += count;
    }
}

} // namespace quarn::visuals
