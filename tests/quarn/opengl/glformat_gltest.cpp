/*
 * Tests how a wanted texture format is adjusted to what the driver can store, on a real GLX
 * context. Capabilities are queried once per test; the adjustment then reads them and probes the
 * driver, and it may keep the format, change it, mark it unsupported or throw. Tests for missing
 * extensions switch off one flag in a copy of the capabilities, so they do not depend on finding a
 * driver that lacks it. The probe must leave neither an OpenGL error nor a changed texture binding
 * behind.
 */
#include "quarn/opengl/glformat.h"

#include <gtest/gtest.h>

#include <memory>

#include "quarn/core/exception.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "tests/quarn/opengl/glxtestsurface.h"
#include "tests/support/logcapture.h"

namespace quarn::opengl {
namespace {

using C = OpenGLDisplayCaps;
using quarn::graphics::Channel;
using quarn::graphics::PixelFormat;

class FormatProbe : public test::GLXPbufferTest
{
protected:
    void SetUp() override
    {
        GLXPbufferTest::SetUp();
        // The query needs the current context that the base class sets up, so it must come second.
        // The fixture owns the result.
        m_caps.reset(queryOpenGLCapabilities());
    }

    // Works on its own copy, because the adjustment changes its argument in place; callers can
    // pass temporaries and compare the result.
    GLFormat adjusted(GLFormat format) const
    {
        adjustOpenGLPixelFormatForCaps(format, *m_caps);
        return format;
    }

    std::unique_ptr<C> m_caps;
};

TEST_F(FormatProbe, SupportedFormatsKeepWhatTheDriverStores)
{
    EXPECT_EQ(adjusted(toGLFormat(PixelFormat::RGB888)), (GLFormat{GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE}));
    EXPECT_EQ(adjusted(toGLFormat(PixelFormat::RGBA8888)),
              (GLFormat{GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV}));
    // The unsized depth format comes back with the size the driver chose.
    GLFormat depth = adjusted(toGLFormat(PixelFormat(Channel(Channel::DEPTH, 0, Channel::TYPE_UNSIGNED))));
    EXPECT_TRUE(depth.internalFormat == GL_DEPTH_COMPONENT16 ||
                depth.internalFormat == GL_DEPTH_COMPONENT24 || depth.internalFormat == GL_DEPTH_COMPONENT32)
        << depth;
    EXPECT_EQ(adjusted(toGLFormat(PixelFormat(Channel(Channel::ALPHA, 32, Channel::TYPE_FLOAT)))).dataType,
              static_cast<unsigned>(GL_FLOAT));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FormatProbe, RefusedFormatIsUnsupportedWithoutAPendingError)
{
    // Signed two-channel formats need an extension this driver lacks.
    GLFormat hilo = toGLFormat(PixelFormat(Channel(Channel::RED, 8, Channel::TYPE_SIGNED),
                                           Channel(Channel::GREEN, 8, Channel::TYPE_SIGNED)));
    // The format table itself knows this format, so the refusal below comes from the adjustment
    // and not from the mapping.
    ASSERT_TRUE(hilo.isSupported());
    // Capturing has to begin before the adjustment, which writes the message.
    quarn::test::LogCapture log;
    EXPECT_FALSE(adjusted(hilo).isSupported());
    // A refused probe must clear the error it raised, or a later, unrelated check would report it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(log.contains("Texture format not supported by the driver"));
}

TEST_F(FormatProbe, ProbeRestoresTheTextureBinding)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A non-zero binding is needed here: with texture 0 bound, a probe that merely unbound its own
    // texture would pass.
    glBindTexture(GL_TEXTURE_2D, texture);
    adjusted(toGLFormat(PixelFormat::BGR888));
    // The first call uses a format the driver accepts and this one a format it refuses, so both
    // ways out of the probe have to restore the binding.
    adjusted(GLFormat{GL_SIGNED_HILO8_NV, GL_SIGNED_HILO_NV, GL_BYTE});
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
    glDeleteTextures(1, &texture);
}

TEST_F(FormatProbe, MissingExtensionsChangeOrRefuseTheFormat)
{
    // Each case copies the capabilities and changes a single flag, which keeps m_caps intact and
    // the cases independent.
    C noFloat = *m_caps;
    noFloat.extensions[C::OGL_ARB_TEXTURE_FLOAT] = false;
    GLFormat floating{GL_RGBA32F_ARB, GL_RGBA, GL_FLOAT};
    {
        // The inner block ends the capture before the next adjustment.
        quarn::test::LogCapture log;
        adjustOpenGLPixelFormatForCaps(floating, noFloat);
        EXPECT_FALSE(floating.isSupported());
        EXPECT_TRUE(log.contains("ARB_texture_float extension not supported!"));
    }
    // Depth stays float without float textures.
    GLFormat depth{GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT};
    adjustOpenGLPixelFormatForCaps(depth, noFloat);
    EXPECT_TRUE(depth.isSupported());

    C noHalf = *m_caps;
    noHalf.extensions[C::OGL_ARB_HALF_FLOAT_PIXEL] = false;
    // Without half floats the format is not refused: the data type is widened from 16-bit to
    // 32-bit float.
    GLFormat half = toGLFormat(PixelFormat(
        Channel(Channel::ALPHA, 16, Channel::TYPE_FLOAT), Channel(Channel::BLUE, 16, Channel::TYPE_FLOAT),
        Channel(Channel::GREEN, 16, Channel::TYPE_FLOAT), Channel(Channel::RED, 16, Channel::TYPE_FLOAT)));
    adjustOpenGLPixelFormatForCaps(half, noHalf);
    EXPECT_EQ(half.dataType, static_cast<unsigned>(GL_FLOAT));

    C noSrgb = *m_caps;
    noSrgb.extensions[C::OGL_EXT_TEXTURE_SRGB] = false;
    // Without the extension the sRGB format falls back to its linear counterpart, here
    // GL_SRGB8_ALPHA8_EXT to GL_RGBA8.
    GLFormat srgb{GL_SRGB8_ALPHA8_EXT, GL_RGBA, GL_UNSIGNED_BYTE};
    adjustOpenGLPixelFormatForCaps(srgb, noSrgb);
    EXPECT_EQ(srgb.internalFormat, static_cast<unsigned>(GL_RGBA8));

    C noS3tc = *m_caps;
    noS3tc.extensions[C::OGL_EXT_TEXTURE_COMPRESSION_S3TC] = false;
    GLFormat dxt = toGLFormat(PixelFormat::COMPRESSED_DXT5);
    // Compressed data cannot simply be relabelled as another format, so a missing extension throws
    // instead of falling back. The same variable is used again below, which relies on the throw
    // leaving it unchanged.
    EXPECT_THROW(adjustOpenGLPixelFormatForCaps(dxt, noS3tc), quarn::core::Exception);
    C withS3tc = *m_caps;
    // The flag is forced on, so the last check does not depend on what the driver reported.
    withS3tc.extensions[C::OGL_EXT_TEXTURE_COMPRESSION_S3TC] = true;
    adjustOpenGLPixelFormatForCaps(dxt, withS3tc);
    EXPECT_EQ(dxt, toGLFormat(PixelFormat::COMPRESSED_DXT5));
}

} // namespace
} // namespace quarn::opengl
