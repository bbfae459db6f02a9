/*
 * Checks the text and usage helpers of the display buffer and its behaviour without a display. The
 * first test runs two tables through static functions and needs no buffer. The second compiles a
 * real buffer with a null display and expects it to draw from its own memory.
 */
#include "quarn/opengl/opengldisplaybuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

namespace quarn::opengl {
namespace {

TEST(OpenGLDisplayBufferText, SizesAndUsages)
{
    struct Case
    {
        std::uint64_t bytes;
        const char* text;
    };
    // The unit is picked before rounding: 1048575 bytes are still below 1048576, so they are
    // divided by 1024 and 1023.999 rounds to "1024.0K".
    const Case sizes[] = {{0, "0B"},      {100, "100B"},        {1023, "1023B"},   {1024, "1.0K"},
                          {1536, "1.5K"}, {1048575, "1024.0K"}, {1048576, "1.0M"}, {11534336, "11.0M"}};
    for (const Case& c : sizes)
        EXPECT_EQ(OpenGLDisplayBuffer::formatSize(c.bytes), c.text) << c.bytes;

    struct Usage
    {
        std::int32_t usage;
        unsigned gl;
    };
    const Usage usages[] = {{1, GL_STATIC_READ_ARB},  {5, GL_STATIC_DRAW_ARB},  {6, GL_DYNAMIC_DRAW_ARB},
                            {10, GL_STREAM_DRAW_ARB}, {2, GL_DYNAMIC_READ_ARB}, {0, GL_DYNAMIC_READ_ARB}};
    for (const Usage& c : usages)
        EXPECT_EQ(OpenGLDisplayBuffer::getGLUsage(c.usage), c.gl) << c.usage;
}

TEST(OpenGLDisplayBufferText, WithoutADisplayEverythingStaysInSystemMemory)
{
    OpenGLDisplayBuffer buffer(OpenGLDisplayBuffer::USAGE_STATIC_DRAW, nullptr, false);
    buffer.setElementSize(4);
    buffer.setSizeInBytes(4 * 100);
    buffer.compile(nullptr);
    EXPECT_TRUE(buffer.isCompiled());
    EXPECT_EQ(buffer.getMemoryKind(), OpenGLDisplayBuffer::MEMORY_SYSTEM);
    // With no display the draw pointer is the data pointer itself.
    EXPECT_EQ(buffer.getDrawPointer(), buffer.getData());
}

} // namespace
} // namespace quarn::opengl
