#pragma once

#include <cstddef>
#include <cstdint>

namespace quarn::core {

// Raw data of the graphics and audio layers. Contents are reached only through
// lock/unlock so that derived classes may keep them in device memory.
class BufferBase
{
public:
    // Lock modes.
    enum LockMode {
        LOCK_WRITE = 1, // old contents need not be kept
        LOCK_READ_WRITE = 3,
        LOCK_READ = 4
    };

    BufferBase() = default;
    BufferBase(const BufferBase& other);
    BufferBase& operator=(const BufferBase&) = delete;
    virtual ~BufferBase();

    virtual void setSizeInBytes(std::uint32_t size);
    virtual void setElementSize(std::uint32_t size);

    // Locks the range and records the lock in the lock state: a write lock
    // sets the state to its mode, every read lock adds 4.
    void* lock(int mode, std::uint32_t first, std::uint32_t count);
    // Ends the innermost lock. The state is updated even when the hook throws.
    void unlock();

    // Keeps the first min(old, new) bytes; bytes beyond them are undefined.
    void resize(std::uint32_t sizeInBytes);
    void copy(const BufferBase& source);
    void assign(std::uint32_t size, const void* bytes);
    void copyStrided(const void* source, std::size_t sourceOffset, std::uint32_t elementCount,
                     std::size_t sourceStride, std::size_t destinationStride, std::size_t elementSize,
                     std::size_t destinationOffset);

    std::uint32_t getSizeInBytes() const { return m_sizeInBytes; }
    std::uint32_t getElementSize() const { return m_elementSize; }
    std::int32_t getLockState() const { return m_lockState; }
    bool isLocked() const { return m_lockState != 0; }

    // Heap memory counted in the process-wide total of buffer bytes.
    static void* allocateMemory(std::size_t size);
    static void freeMemory(void* block, std::size_t size);
    static std::int64_t getMemoryTotal();

protected:
    virtual void* lockImpl(int mode, std::uint32_t first, std::uint32_t count) = 0;
    virtual void unlockImpl() = 0;

    // For derived classes whose storage is emptied without a full resize.
    void storeSizeInBytes(std::uint32_t size) { m_sizeInBytes = size; }

private:
    void* lockSource(int mode, std::uint32_t first, std::uint32_t count) const;
    void unlockSource() const;

    std::uint32_t m_sizeInBytes = 0;
    std::uint32_t m_elementSize = 1;
    // 0 unlocked; 1 or 3 locked for writing; 4 × the number of read locks.
    // Mutable: reading a const source still counts as a lock.
    mutable std::int32_t m_lockState = 0;
};

} // namespace quarn::core
