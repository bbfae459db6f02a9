#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "quarn/core/exception.h"
#include "quarn/core/memory/bufferbase.h"

namespace quarn::core {

// A buffer whose contents live in ordinary heap memory counted in the buffer
// memory total. The element type only types the data pointer; sizes are kept
// in bytes and the element size is the buffer's own.
template <class Element> class BufferT : public BufferBase
{
public:
    BufferT() = default;
    BufferT(const BufferT& other) : BufferBase(other)
    {
        storeSizeInBytes(0);
        const std::uint32_t size = other.getSizeInBytes();
        if (size) {
            void* block = allocateMemory(size);
            std::memcpy(block, other.m_data, size);
            setData(static_cast<Element*>(block), size, true);
        }
    }
    ~BufferT() override { release(); }

    // Contents are not kept.
    void setSizeInBytes(std::uint32_t size) override
    {
        Element* block = size ? static_cast<Element*>(allocateMemory(size)) : nullptr;
        setData(block, size, true);
    }

    // Keeps the element count; the contents are not kept.
    void setElementSize(std::uint32_t size) override
    {
        const std::uint32_t oldSize = getElementSize();
        const std::uint32_t count = getSizeInBytes() / oldSize;
        BufferBase::setElementSize(size);
        if (getElementSize() != oldSize && count > 0) {
            setData(nullptr, 0, false);
            setCount(count);
        }
    }

    void setCount(std::uint32_t count)
    {
        const std::uint64_t bytes = std::uint64_t(count) * getElementSize();
        if (bytes > std::numeric_limits<std::uint32_t>::max())
            QUARN_THROW(Exception, "Buffer of " + std::to_string(count) + " elements of " +
                                       std::to_string(getElementSize()) + " bytes is too large");
        resize(static_cast<std::uint32_t>(bytes));
    }
    std::uint32_t getCount() const { return getSizeInBytes() / getElementSize(); }

    // Adopts a block; an owned block that is replaced is freed.
    void setData(Element* block, std::uint32_t size, bool owned)
    {
        if (block != m_data)
            release();
        m_data = block;
        m_owned = owned;
        BufferBase::setSizeInBytes(size);
    }

    Element* getData() const { return m_data; }
    bool isOwned() const { return m_owned; }

protected:
    void* lockImpl(int, std::uint32_t first, std::uint32_t) override
    {
        return reinterpret_cast<unsigned char*>(m_data) + std::size_t(first) * getElementSize();
    }
    void unlockImpl() override {}

private:
    void release()
    {
        if (m_owned)
            freeMemory(m_data, getSizeInBytes());
        m_data = nullptr;
        m_owned = false;
    }

    Element* m_data = nullptr;
    bool m_owned = false;
};

using Buffer = BufferT<std::uint8_t>;

} // namespace quarn::core
