/*
 * Saves vertex and index buffers as one named chunk each and rebuilds them through a display.
 * Saving derives a record count from the buffer's size and stride, writes it as an attribute and
 * then writes the locked memory as one block. Loading runs the other way: the format or element
 * size goes into the buffer first, because the record layout is taken from there. Then the byte
 * count is obtained, the buffer is resized and the block is read straight into locked memory.
 */
#include "quarn/graphics/bufferserializers.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/graphicsserializers.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/savetoken.h"

namespace quarn::graphics::serializers {

namespace {

using quarn::core::BufferBase;
using quarn::reflect::Value;
using quarn::serialize::Chunk;
using quarn::serialize::LoadToken;
using quarn::serialize::PODLayout;
using quarn::serialize::SaveToken;

bool isChunk(const Chunk& chunk, const char* name) { return std::string_view(chunk.name) == name; }

// Writes count records from the locked buffer; an empty block needs no lock.
void writeBlock(std::ostream& out, SaveToken& token, BufferBase& buffer, std::uint32_t count,
                const PODLayout& layout)
{
    // The token is still called for zero records, with a dummy address in place of buffer memory.
    if (count == 0) {
        const std::uint8_t nothing = 0;
        token.writePOD(out, &nothing, 0, layout);
        return;
    }
    DisplayBufferLock lock(buffer, BufferBase::LOCK_READ);
    token.writePOD(out, lock.data(), count, layout);
}

// Sizes the buffer for the block and reads it; the lock ends also when the
// read throws.
void readBlock(std::istream& in, LoadToken& token, BufferBase& buffer, std::uint32_t count, std::uint32_t bytes,
               const PODLayout& layout)
{
    // The size must be set before locking, since the read fills the locked memory directly. With a
    // count of 0 the buffer is still resized, so earlier contents do not keep their old size.
    buffer.setSizeInBytes(bytes);
    if (count == 0)
        return;
    DisplayBufferLock lock(buffer, BufferBase::LOCK_WRITE);
    token.readPOD(in, lock.data(), count, layout);
}

} // namespace

// ---- vertex buffers

Value VertexBufferSerializer::createInstance(const quarn::reflect::Type&)
{
    // Buffers come from the display, with the stored usage number cast to its enum.
    return Value(m_display->createVertexBuffer(static_cast<Display::Usage>(m_usage)));
}

std::string VertexBufferSerializer::typeName(const Value&) { return "quarn::graphics::VertexBuffer"; }

void VertexBufferSerializer::serializeImpl(std::ostream& out, const Value& value, SaveToken& token, Chunk&)
{
    VertexBuffer& buffer = *value.getPointer<VertexBuffer>();
    const VertexFormat& format = buffer.getFormat();
    const std::uint32_t stride = format.getStride();
    // A zero stride yields a count of 0 instead of a division by zero. The division rounds down:
    // 100 bytes at stride 32 save 3 vertices, and the last 4 bytes are not written.
    const std::uint32_t count = stride ? buffer.getSizeInBytes() / stride : 0;
    const Chunk::Attribute attributes[] = {{"count", count}, {"format", format.toString()}};
    Chunk chunk = quarn::serialize::openChunk(attributes, 2, token, out, "vertices");
    writeBlock(out, token, buffer, count, vertexLayout(format));
    token.closeChunk(out, chunk);
}

void VertexBufferSerializer::loadChunk(std::istream& in, Value& value, LoadToken& token, const Chunk& chunk)
{
    // Chunks with other names are passed over without touching the buffer.
    if (!isChunk(chunk, "vertices"))
        return;
    VertexBuffer& buffer = *value.getPointer<VertexBuffer>();
    const std::string formatText = chunk.getAttribute("format");
    // This must happen before the stride and layout are taken below. Without a format attribute
    // the buffer keeps the format it already has.
    if (!formatText.empty())
        buffer.setFormat(VertexFormat::fromString(formatText));
    const std::uint32_t count = readCountAttribute(chunk, "count");
    const VertexFormat& format = buffer.getFormat();
    const PODLayout layout = vertexLayout(format);
    // Records are packed by the layout but lie in the buffer by stride, so both sizes must agree;
    // a 28-byte layout with a stride of 32 would put every vertex after the first in the wrong
    // place. An empty block passes with any format.
    if (count != 0 && (format.getStride() == 0 || quarn::serialize::getPODSize(layout) != format.getStride()))
        QUARN_THROW(quarn::io::ContentException, "Vertices without a usable format: '" + formatText + "'");
    // Runs before the buffer is resized, so an exception here leaves its size alone, though the
    // format may already have changed.
    const std::uint32_t bytes = checkBlock(in, token, count, layout);
    readBlock(in, token, buffer, count, bytes, layout);
}

// ---- index buffers

Value IndexBufferSerializer::createInstance(const quarn::reflect::Type&)
{
    return Value(m_display->createIndexBuffer(static_cast<Display::Usage>(m_usage)));
}

std::string IndexBufferSerializer::typeName(const Value&) { return "quarn::graphics::IndexBuffer"; }

void IndexBufferSerializer::serializeImpl(std::ostream& out, const Value& value, SaveToken& token, Chunk&)
{
    // The primitive type is saved as a property of the value, ahead of the index chunk.
    saveProperty(out, value, "primitiveType", token);
    IndexBuffer& buffer = *value.getPointer<IndexBuffer>();
    const std::uint32_t stride = buffer.getElementSize();
    const std::uint32_t count = stride ? buffer.getSizeInBytes() / stride : 0;
    const Chunk::Attribute attributes[] = {{"count", count}, {"stride", stride}};
    Chunk chunk = quarn::serialize::openChunk(attributes, 2, token, out, "indices");
    writeBlock(out, token, buffer, count, indexLayout(stride));
    token.closeChunk(out, chunk);
}

void IndexBufferSerializer::loadChunk(std::istream& in, Value& value, LoadToken& token, const Chunk& chunk)
{
    if (!isChunk(chunk, "indices"))
        return;
    IndexBuffer& buffer = *value.getPointer<IndexBuffer>();
    const std::uint32_t stride = readCountAttribute(chunk, "stride");
    // A stride of 0 keeps the buffer's present element size; otherwise only 1, 2 or 4 bytes per
    // index are accepted.
    if (stride != 0) {
        if (stride != 1 && stride != 2 && stride != 4)
            QUARN_THROW(quarn::io::ContentException, "Invalid index stride " + std::to_string(stride));
        buffer.setElementSize(stride);
    }
    const std::uint32_t count = readCountAttribute(chunk, "count");
    // Taken from the buffer, not from the attribute, so that it also holds when the stride was 0.
    const PODLayout layout = indexLayout(buffer.getElementSize());
    const std::uint32_t bytes = checkBlock(in, token, count, layout);
    readBlock(in, token, buffer, count, bytes, layout);
}

} // namespace quarn::graphics::serializers
