#include "quarn/graphics/vertexiterator.h"

#include <algorithm>
#include <cstring>

namespace quarn::graphics {

VertexIterator::VertexIterator(VertexBuffer& buffer) : VertexIterator(buffer, quarn::core::BufferBase::LOCK_READ) {}

VertexIterator::VertexIterator(VertexBuffer& buffer, int lockMode)
    : VertexIteratorBase(buffer, lockMode, 0, buffer.getVertexCount()), m_format(&buffer.getFormat())
{
    for (const VertexAttribute& attribute : m_format->getAttributes()) {
        const quarn::core::Identifier id = attribute.getIdentifier();
        int slot = -1;
        if (id == vertexattributeids::POSITION)
            slot = VertexFormat::SLOT_POSITION;
        else if (id == vertexattributeids::NORMAL)
            slot = VertexFormat::SLOT_NORMAL;
        else if (id == vertexattributeids::COLOR)
            slot = VertexFormat::SLOT_COLOR;
        else if (id == vertexattributeids::SECONDARY_COLOR)
            slot = VertexFormat::SLOT_SECONDARY_COLOR;
        else if (id == vertexattributeids::FOG_COORD)
            slot = VertexFormat::SLOT_FOG_COORD;
        else if (const int set = vertexattributeids::textureCoordinateSet(id); set >= 0)
            slot = VertexFormat::SLOT_TEXTURE_COORD0 + set;
        // The slot holds the offset of the last attribute of that name.
        if (slot >= 0)
            m_slotBytes[slot] = static_cast<std::uint8_t>(std::min<std::uint32_t>(attribute.byteSize(), 255));
    }
}

void VertexIterator::unlockBuffer()
{
    // The base gives up its lock when it is replaced by an empty iterator.
    static_cast<VertexIteratorBase&>(*this) = VertexIteratorBase();
}

std::uint8_t* VertexIterator::slot(int slot) const
{
    if (slot < 0 || slot >= VertexFormat::SLOT_COUNT || m_slotBytes[slot] == 0 || atEnd())
        return nullptr;
    return getPosition() + m_format->getOffset(slot);
}

void VertexIterator::write(int slotIndex, const void* bytes, std::uint32_t size)
{
    if (std::uint8_t* target = slot(slotIndex))
        std::memcpy(target, bytes, std::min<std::uint32_t>(size, m_slotBytes[slotIndex]));
}

void VertexIterator::setPosition(float x, float y, float z)
{
    const float values[3] = {x, y, z};
    write(VertexFormat::SLOT_POSITION, values, sizeof values);
}

void VertexIterator::setNormal(float x, float y, float z)
{
    const float values[3] = {x, y, z};
    write(VertexFormat::SLOT_NORMAL, values, sizeof values);
}

void VertexIterator::setTextureCoord(int set, float u, float v)
{
    if (set < 0 || set >= vertexattributeids::TEXTURE_COORD_COUNT)
        return;
    const float values[2] = {u, v};
    write(VertexFormat::SLOT_TEXTURE_COORD0 + set, values, sizeof values);
}

std::uint8_t VertexIterator::colorByte(float c)
{
    if (c >= 1.0f)
        return 255;
    if (c <= 0.0f)
        return 0;
    // The top mantissa bits of 1 + c are the fraction in 256ths.
    const float sum = 1.0f + c;
    std::uint32_t bits;
    std::memcpy(&bits, &sum, sizeof bits);
    return static_cast<std::uint8_t>((bits >> 15) & 0xff);
}

void VertexIterator::setColor(float r, float g, float b, float a)
{
    const std::uint8_t values[4] = {colorByte(r), colorByte(g), colorByte(b), colorByte(a)};
    write(VertexFormat::SLOT_COLOR, values, sizeof values);
}

} // namespace quarn::graphics
