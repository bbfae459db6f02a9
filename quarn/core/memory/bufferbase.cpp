/*
 * Moves bytes in and out of buffers whose storage belongs to derived classes, and counts the heap
 * memory obtained for them. Transfers lock the buffer, copy with memcpy and unlock; the virtual
 * lockImpl supplies the pointer and m_lockState records the open locks. Sizes change through the
 * virtual setSizeInBytes, which may discard contents, so resize saves them first, and assign sets
 * the size before it locks.
 */
#include "quarn/core/memory/bufferbase.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"

namespace quarn::core {

namespace {

// Bytes held in buffer memory by the whole process. Wider than the buffers'
// own 32-bit sizes so that many large buffers cannot overflow it.
std::int64_t g_bufferMemoryTotal = 0;

// Frees a temporary block and takes it out of the total on every way out.
class TemporaryBlock
{
public:
    // Size 0 allocates nothing, and freeMemory later ignores the null block.
    explicit TemporaryBlock(std::size_t size)
        : m_size(size), m_block(size ? BufferBase::allocateMemory(size) : nullptr)
    {
    }
    ~TemporaryBlock() { BufferBase::freeMemory(m_block, m_size); }
    TemporaryBlock(const TemporaryBlock&) = delete;
    TemporaryBlock& operator=(const TemporaryBlock&) = delete;

    unsigned char* get() const { return static_cast<unsigned char*>(m_block); }

private:
    std::size_t m_size;
    void* m_block;
};

} // namespace

// The lock state is not copied, so a copy starts unlocked. Copying the contents is left to the
// derived class.
BufferBase::BufferBase(const BufferBase& other)
    : m_sizeInBytes(other.m_sizeInBytes), m_elementSize(other.m_elementSize)
{
}

BufferBase::~BufferBase() = default;

void BufferBase::setSizeInBytes(std::uint32_t size)
{
    m_sizeInBytes = size;
}

void BufferBase::setElementSize(std::uint32_t size)
{
    // An element size of 0 becomes 1, because element counts are found by dividing by it.
    m_elementSize = size ? size : 1;
}

void* BufferBase::lock(int mode, std::uint32_t first, std::uint32_t count)
{
    return lockSource(mode, first, count);
}

void* BufferBase::lockSource(int mode, std::uint32_t first, std::uint32_t count) const
{
    void* data = const_cast<BufferBase*>(this)->lockImpl(mode, first, count);
    // The state changes only after the hook has returned, so a lock that throws is not recorded.
    if (mode == LOCK_READ)
        m_lockState += 4;
    else
        m_lockState = mode;
    return data;
}

void BufferBase::unlock()
{
    unlockSource();
}

void BufferBase::unlockSource() const
{
    struct StateUpdate
    {
        std::int32_t& state;
        ~StateUpdate()
        {
            // Write modes 1 and 3 have bit 0 set and clear the whole state. Read locks count in
            // fours, so ending two nested reads goes 8, 4, 0.
            if (state & 1)
                state = 0;
            else if (state >= 4)
                state -= 4;
        }
    } update{m_lockState};
    const_cast<BufferBase*>(this)->unlockImpl();
}

void BufferBase::resize(std::uint32_t sizeInBytes)
{
    if (sizeInBytes == m_sizeInBytes)
        return;
    // Both 100 to 40 and 40 to 100 save 40 bytes. They need a block of their own because
    // setSizeInBytes may replace the storage.
    const std::uint32_t keep = sizeInBytes < m_sizeInBytes ? sizeInBytes : m_sizeInBytes;
    TemporaryBlock saved(keep);
    if (keep) {
        const void* data = lock(LOCK_READ, 0, 0);
        std::memcpy(saved.get(), data, keep);
        unlock();
    }
    setSizeInBytes(sizeInBytes);
    if (keep) {
        void* data = lock(LOCK_READ_WRITE, 0, 0);
        std::memcpy(data, saved.get(), keep);
        unlock();
    }
}

void BufferBase::copy(const BufferBase& source)
{
    if (&source == this)
        return;
    const std::uint32_t size = source.getSizeInBytes();
    if (size == 0) {
        setSizeInBytes(0);
        return;
    }
    const void* bytes = source.lockSource(LOCK_READ, 0, 0);
    // Ends the source's read lock even when assign throws, for instance because an allocation
    // failed.
    struct Unlock
    {
        const BufferBase& buffer;
        ~Unlock() { buffer.unlockSource(); }
    } unlockSource{source};
    assign(size, bytes);
}

void BufferBase::assign(std::uint32_t size, const void* bytes)
{
    if (size == 0) {
        setSizeInBytes(0);
        return;
    }
    setSizeInBytes(size);
    void* data = lock(LOCK_WRITE, 0, 0);
    std::memcpy(data, bytes, size);
    unlock();
}

void BufferBase::copyStrided(const void* source, std::size_t sourceOffset, std::uint32_t elementCount,
                             std::size_t sourceStride, std::size_t destinationStride, std::size_t elementSize,
                             std::size_t destinationOffset)
{
    if (elementCount == 0)
        return;
    // The last piece must end inside this buffer; a wrong stride would
    // otherwise write past the block.
    const std::size_t end = destinationOffset + (elementCount - 1) * destinationStride + elementSize;
    // Three 12-byte elements at stride 32 from offset 4 end at 4 + 2 * 32 + 12 = 80; no room is
    // needed for a gap after the last.
    if (end > m_sizeInBytes)
        QUARN_THROW(Exception, "Strided copy of " + std::to_string(end) + " bytes exceeds the buffer size " +
                                   std::to_string(m_sizeInBytes));
    auto* to = static_cast<unsigned char*>(lock(LOCK_WRITE, 0, 0)) + destinationOffset;
    const auto* from = static_cast<const unsigned char*>(source) + sourceOffset;
    for (std::uint32_t i = 0; i < elementCount; ++i) {
        std::memcpy(to, from, elementSize);
        to += destinationStride;
        from += sourceStride;
    }
    unlock();
}

void* BufferBase::allocateMemory(std::size_t size)
{
    g_bufferMemoryTotal += static_cast<std::int64_t>(size);
    // malloc(0) may return null, so at least one byte is requested and null can only mean failure.
    if (void* block = std::malloc(size ? size : 1))
        return block;
    // A block that was never obtained is not buffer memory.
    g_bufferMemoryTotal -= static_cast<std::int64_t>(size);
    QUARN_LOG(LOG_ERROR) << "failed to allocate " << size
                         << " bytes of buffer memory. Size of all buffers: " << g_bufferMemoryTotal
                         << std::endl;
    const debug::StackTrace trace;
    QUARN_LOG(LOG_DEBUG) << "Stack trace:" << std::endl << trace;
    throw std::bad_alloc();
}

// The size must be the one given to allocateMemory, or the total drifts.
void BufferBase::freeMemory(void* block, std::size_t size)
{
    if (!block)
        return;
    std::free(block);
    g_bufferMemoryTotal -= static_cast<std::int64_t>(size);
}

std::int64_t BufferBase::getMemoryTotal()
{
    return g_bufferMemoryTotal;
}

} // namespace quarn::core
