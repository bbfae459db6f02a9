/*
 * Checks how the way of making mip levels is chosen, by calling the static chooseMipmapMethod with
 * made-up capabilities, so no display or OpenGL context is needed. A table pairs capabilities,
 * format, flags and usage with the expected method and, where one is due, the logged warning.
 * Several rules can match the same input and the earliest one wins, so many rows also show which
 * rule comes first.
 */
#include "quarn/opengl/openglpixelbuffer.h"

#include <gtest/gtest.h>

#include "quarn/graphics/pixelbufferformat.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "tests/support/logcapture.h"

namespace quarn::opengl {
namespace {

using quarn::graphics::PixelBuffer;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;
using Method = OpenGLPixelBuffer::MipmapMethod;

// Sets just the two extensions the rows vary; the other capabilities keep their defaults.
OpenGLDisplayCaps makeCaps(bool framebufferObjects, bool generateMipmap)
{
    OpenGLDisplayCaps caps;
    caps.extensions[OpenGLDisplayCaps::OGL_EXT_FRAMEBUFFER_OBJECT] = framebufferObjects;
    caps.extensions[OpenGLDisplayCaps::OGL_SGIS_GENERATE_MIPMAP] = generateMipmap;
    return caps;
}

TEST(OpenGLPixelBufferMipmapTest, TheFirstMatchingRuleChoosesTheMethod)
{
    const PixelBufferFormat plain(8, 8, PixelFormat::RGB888);
    const PixelBufferFormat withLevels(8, 8, PixelFormat::RGB888, 0, PixelBufferFormat::FULL_MIPS);
    const PixelBufferFormat cube(PixelBufferFormat::DIMENSION_CUBE, 8, 8, 1, PixelFormat::RGB888);
    const PixelBufferFormat volume(8, 8, 8, PixelFormat::RGB888);
    const PixelBufferFormat line(8, PixelFormat::RGB888);
    const PixelBufferFormat compressed(8, 8, PixelFormat::COMPRESSED_DXT1);
    const PixelBufferFormat palette(8, 8, PixelFormat::PALETTE8);
    const auto STATIC = PixelBuffer::USAGE_STATIC;
    const auto DYNAMIC = PixelBuffer::USAGE_DYNAMIC;
    struct Case
    {
        const char* name;
        OpenGLDisplayCaps caps;
        // Refers to the formats declared above, which therefore have to outlive the table.
        const PixelBufferFormat& format;
        std::uint32_t flags;
        std::int32_t usage;
        std::int32_t expected;
        const char* warning;
    };
    // The first row sets both the no-mipmaps flag and dynamic usage, each of which gives NONE for
    // the plain format below, and still expects DATA. With both extensions present GENERATE wins
    // over AUTOMATIC, while a cube map that has only the second extension falls to ENGINE.
    const Case cases[] = {
        {"levels in the data", makeCaps(true, true), withLevels, PixelBuffer::FLAG_NO_MIPMAPS, DYNAMIC,
         Method::MIPMAP_METHOD_DATA, nullptr},
        {"no mipmaps asked", makeCaps(true, true), plain, PixelBuffer::FLAG_NO_MIPMAPS, STATIC,
         Method::MIPMAP_METHOD_NONE, nullptr},
        {"dynamic", makeCaps(true, true), plain, 0, DYNAMIC, Method::MIPMAP_METHOD_NONE, nullptr},
        {"compressed", makeCaps(true, true), compressed, 0, STATIC, Method::MIPMAP_METHOD_NONE,
         "Can't generate mipmaps for compressed textures!"},
        {"palette", makeCaps(true, true), palette, 0, STATIC, Method::MIPMAP_METHOD_NONE,
         "Can't generate mipmaps for color-indexed textures!"},
        {"frame-buffer objects", makeCaps(true, true), plain, 0, STATIC, Method::MIPMAP_METHOD_GENERATE,
         nullptr},
        {"generate mipmap", makeCaps(false, true), plain, 0, STATIC, Method::MIPMAP_METHOD_AUTOMATIC,
         nullptr},
        {"cube map without frame-buffer objects", makeCaps(false, true), cube, 0, STATIC,
         Method::MIPMAP_METHOD_ENGINE, nullptr},
        {"volume", makeCaps(false, false), volume, 0, STATIC, Method::MIPMAP_METHOD_NONE,
         "Can't generate mipmaps for 3D textures!"},
        {"one dimension", makeCaps(false, false), line, 0, STATIC, Method::MIPMAP_METHOD_NONE,
         "Can't generate mipmaps for 1D textures!"},
        {"nothing on the driver", makeCaps(false, false), plain, 0, STATIC, Method::MIPMAP_METHOD_ENGINE,
         nullptr},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps a warning from an earlier row from satisfying a later
        // one.
        quarn::test::LogCapture log;
        EXPECT_EQ(OpenGLPixelBuffer::chooseMipmapMethod(c.caps, c.format, c.flags, c.usage), c.expected)
            << c.name;
        // A null warning means the log is not checked for that row.
        if (c.warning) {
            EXPECT_TRUE(log.contains(c.warning)) << c.name;
        }
    }

    // Switched-off driver mipmaps fall through to the engine's own levels.
    OpenGLDisplayCaps off = makeCaps(true, true);
    // Both extensions are still present, as in the table's frame-buffer row that gives GENERATE,
    // so the different result comes from these two switches.
    off.driverSideMipmapsDisabled = true;
    off.mipmapGenerationUnreliable = true;
    EXPECT_EQ(OpenGLPixelBuffer::chooseMipmapMethod(off, plain, 0, STATIC), Method::MIPMAP_METHOD_ENGINE);
}

} // namespace
} // namespace quarn::opengl
