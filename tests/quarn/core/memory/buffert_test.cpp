/*
 * Exercises a byte buffer through its locks, resizing, copying and memory total, and an iterator
 * that holds a lock while it walks. Small helpers write and read whole buffers as text, so results
 * can be compared byte by byte. A probe subclass logs lock modes and throws from the lock hooks on
 * demand, which shows what state a failure leaves behind. The memory total is shared by the whole
 * process, so it is compared with a value read beforehand.
 */
#include "quarn/core/memory/buffert.h"
#include "quarn/core/memory/iteratort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using quarn::core::Buffer;
using quarn::core::BufferBase;

// A byte buffer that records its locks and can fail in its hooks.
class ProbeBuffer : public Buffer
{
public:
    std::vector<int> m_lockModes;
    bool m_failUnlock = false;
    bool m_failLock = false;

protected:
    void* lockImpl(int mode, std::uint32_t first, std::uint32_t count) override
    {
        // Throws before the mode is logged, so m_lockModes holds just the locks that got past this
        // check.
        if (m_failLock)
            throw std::runtime_error("lock failed");
        m_lockModes.push_back(mode);
        return Buffer::lockImpl(mode, first, count);
    }
    void unlockImpl() override
    {
        if (m_failUnlock)
            throw std::runtime_error("unlock failed");
    }
};

std::string contents(BufferBase& buffer)
{
    // The range 0, 0 is used here to reach the whole buffer. The bytes are copied into a string
    // before the unlock, and the explicit length keeps zero bytes in it.
    const auto* data = static_cast<const char*>(buffer.lock(BufferBase::LOCK_READ, 0, 0));
    std::string text(data, buffer.getSizeInBytes());
    buffer.unlock();
    return text;
}

void fill(BufferBase& buffer, const std::string& text)
{
    buffer.assign(static_cast<std::uint32_t>(text.size()), text.data());
}

TEST(Buffer, ResizeKeepsTheSmallerPrefix)
{
    struct Case
    {
        std::string before;
        std::uint32_t newSize;
        std::string keptPrefix;
    } cases[] = {{"0123456789", 4, "0123"}, {"0123", 10, "0123"}, {"abc", 0, ""}, {"", 5, ""}};
    for (const Case& c : cases) {
        Buffer buffer;
        fill(buffer, c.before);
        buffer.resize(c.newSize);
        EXPECT_EQ(c.newSize, buffer.getSizeInBytes());
        // Growing "0123" from 4 to 10 bytes promises nothing about the 6 new ones, so the
        // comparison stops after the kept prefix.
        EXPECT_EQ(c.keptPrefix, contents(buffer).substr(0, c.keptPrefix.size())) << c.before;
        EXPECT_EQ(0, buffer.getLockState());
    }
}

TEST(Buffer, ResizeToTheSameSizeDoesNothing)
{
    ProbeBuffer buffer;
    fill(buffer, "abcd");
    const auto* data = buffer.getData();
    // Forgets whatever fill locked, so that an entry found below could come from resize alone.
    buffer.m_lockModes.clear();
    buffer.resize(4);
    EXPECT_TRUE(buffer.m_lockModes.empty());
    EXPECT_EQ(data, buffer.getData());
}

TEST(Buffer, LockStateCountsReadLocksAndResetsWriteLocks)
{
    Buffer buffer;
    fill(buffer, "xy");
    buffer.lock(BufferBase::LOCK_READ, 0, 0);
    buffer.lock(BufferBase::LOCK_READ, 0, 0);
    // One read lock adds 4 to the state: two give 8, and an unlock takes 4 off again. The write
    // modes instead set the state to their own value, and a single unlock returns it to 0.
    EXPECT_EQ(8, buffer.getLockState());
    buffer.unlock();
    EXPECT_EQ(4, buffer.getLockState());
    buffer.unlock();
    EXPECT_EQ(0, buffer.getLockState());
    for (int mode : {BufferBase::LOCK_WRITE, BufferBase::LOCK_READ_WRITE}) {
        buffer.lock(mode, 0, 0);
        EXPECT_EQ(mode, buffer.getLockState());
        buffer.unlock();
        EXPECT_EQ(0, buffer.getLockState());
    }
}

TEST(Buffer, FailingUnlockStillEndsTheLock)
{
    ProbeBuffer buffer;
    fill(buffer, "data");
    buffer.lock(BufferBase::LOCK_READ, 0, 0);
    buffer.lock(BufferBase::LOCK_READ, 0, 0);
    buffer.m_failUnlock = true;
    // The count must go down even though the hook throws, here from 8 to 4 and then to 0.
    // Otherwise one failed unlock would leave the buffer marked as locked for good.
    EXPECT_THROW(buffer.unlock(), std::runtime_error);
    EXPECT_EQ(4, buffer.getLockState());
    EXPECT_THROW(buffer.unlock(), std::runtime_error);
    EXPECT_EQ(0, buffer.getLockState());
    buffer.lock(BufferBase::LOCK_WRITE, 0, 0);
    EXPECT_THROW(buffer.unlock(), std::runtime_error);
    EXPECT_EQ(0, buffer.getLockState());
}

TEST(Buffer, FailingLockLeavesStateAndTotalsUntouched)
{
    ProbeBuffer buffer;
    fill(buffer, "0123456789");
    // Read after fill, so it already contains the 10 bytes. The failing lock has to abort resize
    // with the size still 10 and this total unchanged, including any temporary block.
    const auto total = BufferBase::getMemoryTotal();
    buffer.m_failLock = true;
    EXPECT_THROW(buffer.resize(4), std::runtime_error);
    EXPECT_EQ(0, buffer.getLockState());
    EXPECT_EQ(10u, buffer.getSizeInBytes());
    EXPECT_EQ(total, BufferBase::getMemoryTotal());
}

TEST(Buffer, CopyTakesContentsAndReleasesTheSourceLock)
{
    ProbeBuffer source;
    fill(source, "hello");
    Buffer target;
    target.copy(source);
    EXPECT_EQ("hello", contents(target));
    EXPECT_EQ(0, source.getLockState());
    // The last mode logged by the source is the one copy used, since contents was called on the
    // target and not on the source.
    EXPECT_EQ(BufferBase::LOCK_READ, source.m_lockModes.back());

    Buffer empty;
    // Copying from an empty buffer also gives up the target's old block: "hello" is gone and the
    // data pointer is null, not a block of size 0.
    target.copy(empty);
    EXPECT_EQ(0u, target.getSizeInBytes());
    EXPECT_EQ(nullptr, target.getData());

    target.copy(target); // same object: nothing happens
    EXPECT_EQ(0u, target.getSizeInBytes());
}

TEST(Buffer, CopyConstructionOwnsItsOwnBlock)
{
    Buffer source;
    fill(source, "abc");
    source.setElementSize(1);
    Buffer copy(source);
    // Two owners of one block would both free it, so the copy needs its own address as well as the
    // ownership flag.
    EXPECT_NE(source.getData(), copy.getData());
    EXPECT_TRUE(copy.isOwned());
    EXPECT_EQ("abc", contents(copy));
    EXPECT_EQ(0, copy.getLockState());
}

TEST(Buffer, CopyStridedGathersInterleavedElements)
{
    // Three 2-byte elements, each followed by 2 bytes that are not copied.
    const char interleaved[] = "AAxxBBxxCCxx";
    Buffer buffer;
    fill(buffer, "............");
    // After the source come its start offset, the element count, the source stride, the target
    // stride, the element size and the target offset. Elements at source bytes 0, 4 and 8
    // therefore land at target bytes 1, 4 and 7.
    buffer.copyStrided(interleaved, 0, 3, 4, 3, 2, 1);
    EXPECT_EQ(".AA.BB.CC...", contents(buffer));
    // Starts at source byte 4, the first B, and packs two elements without gaps into bytes 8 to
    // 11. Byte 8 held a C from the call before and is overwritten.
    buffer.copyStrided(interleaved, 4, 2, 4, 2, 2, 8);
    EXPECT_EQ(".AA.BB.CBBCC", contents(buffer));
    EXPECT_EQ(0, buffer.getLockState());
}

TEST(Buffer, CopyStridedRefusesToWritePastTheBuffer)
{
    Buffer buffer;
    fill(buffer, "......");
    const char source[16] = {};
    // Three 2-byte elements from offset 1 would end at byte 7 of a 6-byte buffer. The first two
    // would fit, yet nothing may be written: the range is refused as a whole.
    EXPECT_THROW(buffer.copyStrided(source, 0, 3, 2, 2, 2, 1), quarn::core::Exception);
    EXPECT_EQ("......", contents(buffer));
    EXPECT_EQ(0, buffer.getLockState());
}

TEST(Buffer, ElementSizeChangeKeepsTheCount)
{
    Buffer empty;
    empty.setElementSize(4);
    EXPECT_EQ(4u, empty.getElementSize());
    EXPECT_EQ(0u, empty.getSizeInBytes());

    Buffer buffer;
    buffer.setElementSize(4);
    buffer.setCount(3);
    EXPECT_EQ(12u, buffer.getSizeInBytes());
    // The count of 3 stays and the byte size follows it, from 3 × 4 = 12 to 3 × 8 = 24.
    buffer.setElementSize(8);
    EXPECT_EQ(24u, buffer.getSizeInBytes());
    EXPECT_EQ(3u, buffer.getCount());
}

TEST(Buffer, CountBeyondThirtyTwoBitsIsRefused)
{
    Buffer buffer;
    buffer.setElementSize(16);
    // 0x20000000 × 16 is 2^33, which cut down to 32 bits would be 0. Without the check the call
    // would seem to succeed with an empty buffer.
    EXPECT_THROW(buffer.setCount(0x20000000u), quarn::core::Exception);
    EXPECT_EQ(0u, buffer.getSizeInBytes());
}

TEST(Buffer, MemoryTotalFollowsOwnedBlocks)
{
    const auto total = BufferBase::getMemoryTotal();
    {
        Buffer buffer;
        buffer.setSizeInBytes(100);
        EXPECT_EQ(total + 100, BufferBase::getMemoryTotal());
        buffer.resize(40); // the temporary block is given back too
        EXPECT_EQ(total + 40, BufferBase::getMemoryTotal());
        Buffer copy(buffer);
        // The resized buffer and its copy own 40 bytes each, hence 80.
        EXPECT_EQ(total + 80, BufferBase::getMemoryTotal());

        char outside[8];
        // The last argument says that the buffer does not own the array. Its own 40-byte block is
        // given back, and the 8 outside bytes are not counted.
        buffer.setData(reinterpret_cast<std::uint8_t*>(outside), 8, false);
        EXPECT_EQ(total + 40, BufferBase::getMemoryTotal());
        // The array is declared after the buffer and so is destroyed first; this detaches it
        // before that happens.
        buffer.setData(nullptr, 0, false);
    }
    EXPECT_EQ(total, BufferBase::getMemoryTotal());
}

TEST(BufferDeathTest, FailedAllocationLeavesTheTotalUnchanged)
{
    // The child runs in a fresh process whose sanitizer lets the failing
    // allocation return null, as the plain heap does.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* old = std::getenv("ASAN_OPTIONS");
    // The value is copied because a later setenv may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    // A threadsafe death test starts the program again, and the sanitizer reads its options at
    // startup, so the variable has to be set before EXPECT_EXIT. A colon separates the options.
    setenv("ASAN_OPTIONS", (saved + ":allocator_may_return_null=1").c_str(), 1);
    EXPECT_EXIT(
        {
            const auto before = BufferBase::getMemoryTotal();
            bool threw = false;
            try {
                // No address space can satisfy 2^62 bytes, so this fails on every run and the size
                // must not stay in the total.
                BufferBase::allocateMemory(std::size_t(1) << 62);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            std::exit(threw && BufferBase::getMemoryTotal() == before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    if (old)
        setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
}

TEST(IteratorT, WalksElementsAndUnlocksWhenDone)
{
    Buffer buffer;
    buffer.setElementSize(2);
    fill(buffer, "a1b2c3d4");
    std::string seen;
    {
        // Starts at element 1 and covers 2 elements, the bytes "b2c3". The step is the element
        // size of 2 while a char is read, so b and c are seen and the digits are passed over.
        quarn::core::IteratorT<Buffer, char> it(buffer, BufferBase::LOCK_READ, 1, 2);
        EXPECT_EQ(4, buffer.getLockState());
        for (; it; ++it)
            seen += *it;
    }
    EXPECT_EQ("bc", seen);
    EXPECT_EQ(0, buffer.getLockState());

    char plain[] = "wxyz";
    // The pointer form needs no buffer: from a start, an end and a step of 2 it visits offsets 0
    // and 2.
    quarn::core::IteratorT<Buffer, char> it(plain, plain + 4, 2);
    seen.clear();
    for (; it; ++it)
        seen += *it;
    EXPECT_EQ("wy", seen);
}

} // namespace
