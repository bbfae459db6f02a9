#pragma once

#include <cstdint>

#include "quarn/core/memory/bufferbase.h"

namespace quarn::graphics {

// Holds a lock on the whole of a vertex, index or pixel buffer for a scope;
// unlocks it at release unless something else unlocked it meanwhile.
class DisplayBufferLock
{
public:
    DisplayBufferLock(quarn::core::BufferBase& buffer, int mode)
        : m_data(static_cast<std::uint8_t*>(buffer.lock(mode, 0, 0))), m_buffer(&buffer), m_mode(mode)
    {
    }
    DisplayBufferLock(const DisplayBufferLock&) = delete;
    DisplayBufferLock& operator=(const DisplayBufferLock&) = delete;
    ~DisplayBufferLock() { release(); }

    void release()
    {
        m_data = nullptr;
        if (m_buffer && m_buffer->isLocked())
            m_buffer->unlock();
        m_buffer = nullptr;
    }

    std::uint8_t* data() const { return m_data; }
    template <class T> T* as() const { return reinterpret_cast<T*>(m_data); }
    int mode() const { return m_mode; }

private:
    std::uint8_t* m_data;
    quarn::core::BufferBase* m_buffer;
    int m_mode;
};

} // namespace quarn::graphics
