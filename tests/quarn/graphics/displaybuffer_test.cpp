/*
 * Checks DisplayBuffer through a subclass that counts its compile and uncompile calls. The fixture
 * removes the display around each test, so a test that never calls recording() runs without one,
 * and whether recording() comes before or after a buffer's construction decides how that buffer
 * gets registered. The listener list of the display, the buffer's own registered flag and the
 * counters are compared after each step of construction, compile, close and destruction. The
 * remaining tests cover copying, buffer listeners and element sizes.
 */
#include "quarn/graphics/displaybuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

#include "tests/quarn/graphics/displayfixture.h"

namespace quarn::graphics::test {
namespace {

// A buffer of the base class with the two pure operations recorded.
class TestBuffer : public DisplayBuffer
{
public:
    explicit TestBuffer(Usage usage = USAGE_STATIC, std::uint32_t elementSize = 1) : DisplayBuffer(usage, elementSize) {}
    // The counters are copied too: a copy of a buffer compiled once starts with compiles at 1
    // although it is not compiled itself, so copies are judged by isCompiled().
    TestBuffer(const TestBuffer&) = default;

    void compile(const VertexBuffer* layout) override
    {
        // Counted before forwarding, so each call shows up whatever the base class does with it.
        // The base call has to stay, because the compiled state and the registration that the
        // tests read come from there.
        ++compiles;
        DisplayBuffer::compile(layout);
    }
    void uncompile() override
    {
        ++uncompiles;
        DisplayBuffer::uncompile();
    }
    void bind(int) override {}
    void unbind() override {}
    // Fires the notification by itself, with no change to size or bytes.
    void changed() { notifyBufferChanged(); }

    int compiles = 0;
    int uncompiles = 0;
};

class CountingBufferListener : public DisplayBufferListener
{
public:
    void bufferChanged(DisplayBuffer*) override { ++calls; }
    int calls = 0;
};

using DisplayBufferTest = DisplayFixture;

TEST_F(DisplayBufferTest, UsageValuesAreNamedBits)
{
    EXPECT_EQ(DisplayBuffer::USAGE_STATIC, 1);
    EXPECT_EQ(DisplayBuffer::USAGE_DYNAMIC, 2);
    // The combined values contain the lower ones: 5 is 4 + 1, 6 is 4 + 2 and 10 is 8 + 2. That is
    // why 10 counts as dynamic through bit 2, while 5 has bit 1 and counts as static.
    EXPECT_EQ(DisplayBuffer::USAGE_STATIC_DRAW, 5);
    EXPECT_EQ(DisplayBuffer::USAGE_DYNAMIC_DRAW, 6);
    EXPECT_EQ(DisplayBuffer::USAGE_STREAM_DRAW, 10);
    EXPECT_TRUE(DisplayBuffer::isDynamic(DisplayBuffer::USAGE_STREAM_DRAW));
    EXPECT_FALSE(DisplayBuffer::isDynamic(DisplayBuffer::USAGE_STATIC_DRAW));
    EXPECT_TRUE(DisplayBuffer::isStatic(DisplayBuffer::USAGE_STATIC_DRAW));
    TestBuffer buffer(DisplayBuffer::USAGE_STATIC_DRAW, 4);
    EXPECT_EQ(buffer.getUsage(), DisplayBuffer::USAGE_STATIC_DRAW);
    EXPECT_EQ(buffer.getElementSize(), 4u);
    EXPECT_EQ(buffer.getSizeInBytes(), 0u);
    EXPECT_FALSE(buffer.isCompiled());
}

TEST_F(DisplayBufferTest, ABufferMadeBeforeAnyDisplayRegistersAtItsFirstCompile)
{
    TestBuffer buffer;
    EXPECT_FALSE(buffer.isRegisteredWithDisplay());
    EXPECT_FALSE(Display::displayCreated()) << "a buffer never makes a display";
    Display& display = recording();
    buffer.compile(nullptr);
    EXPECT_TRUE(buffer.isRegisteredWithDisplay());
    EXPECT_TRUE(buffer.isCompiled());
    // Exactly one entry, so the compile must not add the buffer twice.
    EXPECT_EQ(display.getListeners().size(), 1u);
}

TEST_F(DisplayBufferTest, ABufferMadeWithADisplayRegistersAtOnceAndLeavesWhenDestroyed)
{
    Display& display = recording();
    {
        TestBuffer buffer;
        EXPECT_TRUE(buffer.isRegisteredWithDisplay());
        EXPECT_EQ(display.getListeners().size(), 1u);
    }
    EXPECT_TRUE(display.getListeners().empty());
}

TEST_F(DisplayBufferTest, ABufferMadeOnAnotherThreadStaysOffTheDisplayUntilItsFirstCompileOnTheDisplaysThread)
{
    // Images are decoded on a worker while the main thread adds and removes
    // listeners of its own: the worker must not touch the display's list.
    Display& display = recording();
    // Declared outside the worker so that the buffer is built there but outlives it, and is
    // compiled again and destroyed on this thread.
    std::unique_ptr<TestBuffer> buffer;
    std::thread worker([&] {
        // Lives and dies on the worker, which covers the destructor as well as the constructor and
        // compile.
        TestBuffer temporary;
        temporary.compile(nullptr);
        buffer = std::make_unique<TestBuffer>();
        buffer->compile(nullptr);
        buffer->uncompile();
    });
    // The join orders the worker's writes before the reads below; without it, reading buffer here
    // would be a data race.
    worker.join();
    EXPECT_TRUE(display.getListeners().empty());
    EXPECT_FALSE(buffer->isRegisteredWithDisplay());

    buffer->compile(nullptr);
    EXPECT_TRUE(buffer->isRegisteredWithDisplay());
    EXPECT_EQ(display.getListeners().size(), 1u);
    buffer.reset();
    EXPECT_TRUE(display.getListeners().empty());
}

TEST_F(DisplayBufferTest, CloseUncompilesAndReopenRecompilesWhatWasCompiled)
{
    Display& display = recording();
    TestBuffer compiled, plain;
    // Compiled before the first open, so the count of 1 below comes from this call alone.
    compiled.compile(nullptr);
    display.open(mode(800, 600));
    EXPECT_EQ(compiled.compiles, 1) << "opening a display whose buffer was never closed away compiles nothing";

    display.close();
    EXPECT_FALSE(compiled.isCompiled());
    EXPECT_FALSE(plain.isCompiled());
    EXPECT_EQ(compiled.uncompiles, 1);

    display.open(mode(800, 600));
    EXPECT_TRUE(compiled.isCompiled());
    EXPECT_EQ(compiled.compiles, 2);
    // Reopening restores only what the close took down. The compiled buffer goes from 1 to 2
    // compiles, while the plain one stays at 0.
    EXPECT_FALSE(plain.isCompiled());
    EXPECT_EQ(plain.compiles, 0);

    // A resize of the open display compiles nothing more.
    display.resize(1024, 768);
    EXPECT_EQ(compiled.compiles, 2);
}

TEST_F(DisplayBufferTest, DestroyingTheDisplayUnregistersTheCompanion)
{
    recording();
    TestBuffer buffer;
    ASSERT_TRUE(buffer.isRegisteredWithDisplay());
    Display::destroyDisplay();
    EXPECT_FALSE(buffer.isRegisteredWithDisplay());
    // A later display takes it at its next compile.
    Display& next = recording();
    // The buffer was never compiled, yet after this call it is expected on the new display's list.
    buffer.uncompile();
    EXPECT_TRUE(buffer.isRegisteredWithDisplay());
    EXPECT_EQ(next.getListeners().size(), 1u);
}

TEST_F(DisplayBufferTest, CopyingGivesAnUncompiledBufferWithEqualBytesAndNoListeners)
{
    recording();
    TestBuffer buffer(DisplayBuffer::USAGE_DYNAMIC, 4);
    const unsigned char bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    buffer.assign(12, bytes);
    CountingBufferListener listener;
    buffer.addListener(&listener);
    buffer.compile(nullptr);

    TestBuffer copy(buffer);
    EXPECT_FALSE(copy.isCompiled());
    EXPECT_EQ(copy.getUsage(), DisplayBuffer::USAGE_DYNAMIC);
    EXPECT_EQ(copy.getElementSize(), 4u);
    ASSERT_EQ(copy.getSizeInBytes(), 12u);
    // Different addresses with equal bytes show that the copy owns its storage, so changing or
    // freeing one buffer leaves the other intact.
    EXPECT_NE(copy.getData(), buffer.getData());
    EXPECT_EQ(std::memcmp(copy.getData(), bytes, 12), 0);
    EXPECT_EQ(copy.getListenerCount(), 0u);
    EXPECT_TRUE(copy.isRegisteredWithDisplay());
    // 12 bytes at 4 bytes per element make 3 elements.
    EXPECT_EQ(copy.getCount(), 3u);
}

TEST_F(DisplayBufferTest, BufferListenersKeepDuplicatesAndGoTogether)
{
    TestBuffer buffer;
    CountingBufferListener listener;
    buffer.addListener(&listener);
    buffer.addListener(&listener);
    buffer.addListener(nullptr);
    // The duplicate counts and the null does not: three adds give 2 entries, and one change then
    // calls the listener twice.
    EXPECT_EQ(buffer.getListenerCount(), 2u);
    buffer.changed();
    EXPECT_EQ(listener.calls, 2);
    // One removal drops both entries of this listener, not just the first.
    buffer.removeListener(&listener);
    buffer.removeListener(nullptr);
    EXPECT_EQ(buffer.getListenerCount(), 0u);
}

TEST_F(DisplayBufferTest, ElementSizeChangeKeepsTheCount)
{
    TestBuffer buffer(DisplayBuffer::USAGE_STATIC, 4);
    buffer.setSizeInBytes(12);
    // The count is kept and the byte size follows it: 12 / 4 = 3 elements, and 3 * 2 = 6 bytes.
    buffer.setElementSize(2);
    EXPECT_EQ(buffer.getSizeInBytes(), 6u);
    EXPECT_EQ(buffer.getCount(), 3u);
    TestBuffer empty(DisplayBuffer::USAGE_STATIC, 4);
    empty.setElementSize(2);
    EXPECT_EQ(empty.getElementSize(), 2u);
    EXPECT_EQ(empty.getSizeInBytes(), 0u);
}

TEST(InvalidBufferContentsExceptionTest, Text)
{
    const InvalidBufferContentsException error("index 7 out of range", "f.cpp", 3, "f");
    // The file, line and function arguments do not appear in the message; only the prefix is added
    // to the text.
    EXPECT_EQ(error.getMessage(), "Invalid buffer contents: index 7 out of range");
}

} // namespace
} // namespace quarn::graphics::test
