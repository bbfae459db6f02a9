#pragma once

#include <cstdint>
#include <utility>

#include "quarn/core/memory/bufferbase.h"

namespace quarn::core {

// Walks elements of a locked buffer range, or of plain memory, advancing by
// the element size in bytes (which may be larger than the element type, as in
// interleaved vertex data). An iterator over a buffer ends the lock it holds
// when it goes away.
template <class BufferClass, class Element> class IteratorT
{
public:
    IteratorT() = default;

    // Locks count elements from first; the range ends after them.
    IteratorT(BufferClass& buffer, int mode, std::uint32_t first, std::uint32_t count)
        : m_elementSize(buffer.getElementSize())
    {
        auto* begin = static_cast<unsigned char*>(buffer.lock(mode, first, count));
        m_buffer = &buffer;
        m_current = begin;
        m_end = begin + std::size_t(count) * m_elementSize;
    }

    // Plain memory, not owned and not locked.
    IteratorT(void* begin, void* end, std::uint32_t elementSize)
        : m_current(static_cast<unsigned char*>(begin)), m_end(static_cast<unsigned char*>(end)),
          m_elementSize(elementSize)
    {
    }

    IteratorT(const IteratorT&) = delete;
    IteratorT& operator=(const IteratorT&) = delete;
    IteratorT(IteratorT&& other) noexcept { swap(other); }
    IteratorT& operator=(IteratorT&& other) noexcept
    {
        IteratorT gone(std::move(other));
        swap(gone);
        return *this;
    }

    ~IteratorT()
    {
        BufferBase* buffer = m_buffer;
        m_current = m_end = nullptr;
        if (buffer && buffer->isLocked())
            buffer->unlock();
    }

    bool atEnd() const { return m_current >= m_end; }
    explicit operator bool() const { return !atEnd(); }

    Element& operator*() const { return *reinterpret_cast<Element*>(m_current); }
    Element* operator->() const { return reinterpret_cast<Element*>(m_current); }
    Element& operator[](std::uint32_t index) const
    {
        return *reinterpret_cast<Element*>(m_current + std::size_t(index) * m_elementSize);
    }

    IteratorT& operator++()
    {
        m_current += m_elementSize;
        return *this;
    }
    IteratorT& operator+=(std::uint32_t steps)
    {
        m_current += std::size_t(steps) * m_elementSize;
        return *this;
    }

    Element* getPosition() const { return reinterpret_cast<Element*>(m_current); }
    std::uint32_t getElementSize() const { return m_elementSize; }
    BufferClass* getBuffer() const { return m_buffer; }

private:
    void swap(IteratorT& other) noexcept
    {
        std::swap(m_current, other.m_current);
        std::swap(m_end, other.m_end);
        std::swap(m_elementSize, other.m_elementSize);
        std::swap(m_buffer, other.m_buffer);
    }

    unsigned char* m_current = nullptr;
    unsigned char* m_end = nullptr;
    std::uint32_t m_elementSize = 1;
    BufferClass* m_buffer = nullptr;
};

} // namespace quarn::core
