/*
 * Checks when a display buffer keeps its bytes in system memory and when it also gets an OpenGL
 * buffer object. fill() writes through lock() and unlock(), compile() decides on the memory kind,
 * and readBufferObject() fetches the bytes from OpenGL to compare them with the system copy. That
 * copy is what uploads and rebuilds start from. The count of allocated bytes is shared by all
 * buffers, so tests compare it with an earlier value or expect 0 after the display has closed.
 */
#include "quarn/opengl/opengldisplaybuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "quarn/opengl/extensions.h"
#include "tests/quarn/opengl/gltestdisplay.h"
#include "tests/support/logcapture.h"

namespace quarn::opengl {
namespace {

using B = OpenGLDisplayBuffer;

class OpenGLDisplayBufferTest : public test::GLDisplayTest
{
protected:
    // A vertex buffer of count 12-byte vertices whose bytes count up.
    static void fill(B& buffer, std::uint32_t count)
    {
        // lock() counts in elements, not bytes, so the element size is set before the range is
        // locked.
        buffer.setElementSize(12);
        buffer.setSizeInBytes(12 * count);
        auto* bytes = static_cast<std::uint8_t*>(buffer.lock(B::LOCK_WRITE, 0, count));
        // The values wrap after 255, so byte 256 is 0 again.
        for (std::uint32_t i = 0; i < 12 * count; ++i)
            bytes[i] = static_cast<std::uint8_t>(i);
        buffer.unlock();
    }

    // Asks OpenGL for the bytes instead of trusting the buffer's own copy. It unbinds afterwards,
    // so that later calls do not work on this buffer by accident.
    static std::vector<std::uint8_t> readBufferObject(const B& buffer)
    {
        std::vector<std::uint8_t> bytes(buffer.getSizeInBytes());
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer.getBufferObject());
        glGetBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, static_cast<GLsizeiptrARB>(bytes.size()), bytes.data());
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        return bytes;
    }

    static std::vector<std::uint8_t> systemCopy(const B& buffer)
    {
        auto* data = buffer.getData();
        return std::vector<std::uint8_t>(data, data + buffer.getSizeInBytes());
    }
};

TEST_F(OpenGLDisplayBufferTest, SixtyFourVerticesGetABufferObject)
{
    B small(B::USAGE_STATIC_DRAW, m_display, false);
    // 63 vertices are one short of the limit, so drawing goes on from the system copy.
    fill(small, 63);
    small.compile(nullptr);
    EXPECT_EQ(small.getMemoryKind(), B::MEMORY_SYSTEM);
    EXPECT_EQ(small.getBufferObject(), 0u);
    EXPECT_EQ(small.getDrawPointer(), small.getData());

    std::uint64_t before = B::getAllocatedBytes();
    B large(B::USAGE_STATIC_DRAW, m_display, false);
    fill(large, 64);
    large.compile(nullptr);
    ASSERT_EQ(large.getMemoryKind(), B::MEMORY_BUFFER_OBJECT);
    EXPECT_NE(large.getBufferObject(), 0u);
    EXPECT_EQ(large.getDrawPointer(), nullptr); // offset 0 into the bound buffer object
    // 64 vertices of 12 bytes add 768 to the shared total.
    EXPECT_EQ(B::getAllocatedBytes(), before + 64 * 12);
    EXPECT_EQ(readBufferObject(large), systemCopy(large));

    // Indices drawn without an OpenGL vertex buffer stay in system memory.
    B indices(B::USAGE_STATIC_DRAW, m_display, true);
    // 100 elements would be enough by count, so it is their use as indices that keeps them in
    // system memory.
    fill(indices, 100);
    indices.compile(nullptr);
    EXPECT_EQ(indices.getMemoryKind(), B::MEMORY_SYSTEM);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OpenGLDisplayBufferTest, OnlyWritingLocksUpload)
{
    B buffer(B::USAGE_DYNAMIC_DRAW, m_display, false);
    fill(buffer, 100);
    buffer.compile(nullptr);
    ASSERT_EQ(buffer.getMemoryKind(), B::MEMORY_BUFFER_OBJECT);

    // Bytes changed behind a reading lock do not reach the buffer object.
    auto* reading = static_cast<std::uint8_t*>(buffer.lock(B::LOCK_READ, 0, 1));
    reading[0] = 200;
    buffer.unlock();
    // The first byte is still the 0 from fill(), although the system copy already holds 200.
    EXPECT_EQ(readBufferObject(buffer)[0], 0);

    // Vertex 10 starts at byte 10 * 12 = 120, where the new value is looked for below.
    auto* writing = static_cast<std::uint8_t*>(buffer.lock(B::LOCK_WRITE, 10, 1));
    writing[0] = 77;
    buffer.unlock();
    std::vector<std::uint8_t> uploaded = readBufferObject(buffer);
    EXPECT_EQ(uploaded[0], 200); // the whole copy goes up
    EXPECT_EQ(uploaded[120], 77);
    EXPECT_EQ(uploaded, systemCopy(buffer));
}

TEST_F(OpenGLDisplayBufferTest, SwitchedOffBuffersStayInSystemMemory)
{
    // The flag takes effect when the display's capabilities are queried, so the display is opened
    // again after setting it.
    m_display->close();
    m_display->vertexBufferObjectsDisabled = true;
    openDisplay();
    B buffer(B::USAGE_STATIC_DRAW, m_display, false);
    fill(buffer, 1000);
    buffer.compile(nullptr);
    EXPECT_EQ(buffer.getMemoryKind(), B::MEMORY_SYSTEM);
}

TEST_F(OpenGLDisplayBufferTest, DisplayCloseFreesAndReopenRebuilds)
{
    B compiled(B::USAGE_STATIC_DRAW, m_display, false);
    fill(compiled, 200);
    compiled.compile(nullptr);
    B neverCompiled(B::USAGE_STATIC_DRAW, m_display, false);
    fill(neverCompiled, 200);
    ASSERT_GT(B::getAllocatedBytes(), 0u);
    {
        quarn::test::LogCapture log;
        m_display->close();
        // Closing the display releases the buffer objects while the buffers themselves live on.
        EXPECT_EQ(B::getAllocatedBytes(), 0u);
        EXPECT_TRUE(log.contains("All VBO memory freed"));
    }
    EXPECT_FALSE(compiled.isCompiled());
    EXPECT_EQ(compiled.getBufferObject(), 0u);

    openDisplay();
    // No compile() is called here: the buffer compiled before the close is rebuilt by the opening
    // itself, and the one never compiled is left alone.
    EXPECT_TRUE(compiled.isCompiled());
    EXPECT_EQ(compiled.getMemoryKind(), B::MEMORY_BUFFER_OBJECT);
    EXPECT_NE(compiled.getBufferObject(), 0u);
    EXPECT_EQ(readBufferObject(compiled), systemCopy(compiled));
    EXPECT_FALSE(neverCompiled.isCompiled());
}

TEST_F(OpenGLDisplayBufferTest, BuffersMayOutliveTheirDisplay)
{
    auto buffer = std::make_unique<B>(B::USAGE_STATIC_DRAW, m_display, false);
    fill(*buffer, 100);
    buffer->compile(nullptr);
    ASSERT_EQ(buffer->getDisplay(), m_display);
    // Removing the instance ends the display, and the buffer must drop its pointer to it. Both
    // uncompile() and the destructor then have to work without a display.
    quarn::graphics::Display::setInstance(nullptr);
    EXPECT_EQ(buffer->getDisplay(), nullptr);
    buffer->uncompile();
    buffer.reset();
    // The fixture's pointer would otherwise still point to the display that is gone.
    m_display = nullptr;
}

TEST_F(OpenGLDisplayBufferTest, CopiesDecideAgain)
{
    B original(B::USAGE_STATIC_DRAW, m_display, false);
    fill(original, 100);
    original.compile(nullptr);
    // A copy takes the bytes but not the buffer object. If both shared one name, releasing one
    // buffer would take the memory from the other.
    B copy(original);
    EXPECT_FALSE(copy.isCompiled());
    EXPECT_EQ(copy.getMemoryKind(), B::MEMORY_UNDECIDED);
    EXPECT_EQ(systemCopy(copy), systemCopy(original));
    copy.compile(nullptr);
    EXPECT_EQ(copy.getMemoryKind(), B::MEMORY_BUFFER_OBJECT);
    EXPECT_NE(copy.getBufferObject(), original.getBufferObject());
}

TEST_F(OpenGLDisplayBufferTest, AFailedMappingGivesBackTheBufferObject)
{
    const std::uint64_t before = B::getAllocatedBytes();
    B buffer(B::USAGE_STATIC_DRAW, m_display, false);
    fill(buffer, 100);
    PFNGLMAPBUFFERARBPROC map = glMapBufferARB;
    glMapBufferARB = [](GLenum, GLenum) -> void* { return nullptr; };
    EXPECT_THROW(buffer.compile(nullptr), quarn::core::Exception);
    glMapBufferARB = map;
    EXPECT_FALSE(buffer.isCompiled());
    EXPECT_EQ(buffer.getBufferObject(), 0u);
    EXPECT_EQ(B::getAllocatedBytes(), before);

    // A retry allocates once and counts once.
    buffer.compile(nullptr);
    ASSERT_EQ(buffer.getMemoryKind(), B::MEMORY_BUFFER_OBJECT);
    // The total grows by 1200 once; a leftover count from the failed attempt would make it 2400.
    EXPECT_EQ(B::getAllocatedBytes(), before + 100 * 12);
    EXPECT_EQ(readBufferObject(buffer), systemCopy(buffer));
}

TEST_F(OpenGLDisplayBufferTest, LargeTotalsAreReported)
{
    B first(B::USAGE_STATIC_DRAW, m_display, false);
    fill(first, 64);
    first.compile(nullptr); // the first report may only record the total
    // Capturing starts only now, so a message from the first buffer cannot satisfy the check.
    quarn::test::LogCapture log;
    B large(B::USAGE_STATIC_DRAW, m_display, false);
    large.setElementSize(16);
    // 11 MB in elements of 16 bytes are far more than 64 vertices. The content does not matter
    // here, so nothing is filled in.
    large.setSizeInBytes(11 * 1024 * 1024);
    large.compile(nullptr);
    ASSERT_EQ(large.getMemoryKind(), B::MEMORY_BUFFER_OBJECT);
    EXPECT_TRUE(log.contains("MB VBO memory allocated overall")) << log.text();
}

} // namespace
} // namespace quarn::opengl
