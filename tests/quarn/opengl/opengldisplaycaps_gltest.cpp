/*
 * Runs the capability query against a real context on a Mesa software driver. The fixture supplies
 * the context, and queryOpenGLCapabilities hands back a record that the tests own. Limits are
 * checked as lower bounds, so a more capable driver still passes. The second test turns on the
 * Mesa switch, a setting outside the fixture, and must turn it off again.
 */
#include "quarn/opengl/opengldisplaycaps.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/quarn/opengl/glxtestsurface.h"
#include "tests/support/logcapture.h"

namespace quarn::opengl {
namespace {

using C = OpenGLDisplayCaps;
using CapabilitiesOfMesa = test::GLXPbufferTest;

TEST_F(CapabilitiesOfMesa, RecordOfTheSoftwareDriver)
{
    // The capture has to exist before the query, since the warning it looks for would be logged
    // during that call.
    quarn::test::LogCapture log;
    std::unique_ptr<C> caps(queryOpenGLCapabilities());
    EXPECT_EQ(caps->vendor, C::VENDOR_MESA);
    // Versions are stored as whole numbers: 310 is OpenGL 3.1, and 140 below is shading language
    // 1.40.
    EXPECT_GE(caps->openGLVersion, 310);
    EXPECT_EQ(caps->coreVersion, caps->openGLVersion);
    EXPECT_GE(caps->shadingLanguageVersion, 140);
    for (C::Extension extension :
         {C::OGL_ARB_MULTITEXTURE, C::OGL_ARB_VERTEX_BUFFER_OBJECT, C::OGL_ARB_SHADER_OBJECTS,
          C::OGL_ARB_TEXTURE_FLOAT, C::OGL_EXT_FRAMEBUFFER_MULTISAMPLE, C::OGL_EXT_TEXTURE_SRGB})
        EXPECT_TRUE(caps->has(extension)) << C::getExtensionName(extension);
    for (C::Extension extension :
         {C::OGL_EXT_PALETTED_TEXTURE, C::OGL_NV_VERTEX_ARRAY_RANGE, C::OGL_ATI_VERTEX_ARRAY_OBJECT})
        EXPECT_FALSE(caps->has(extension)) << C::getExtensionName(extension);
    // This Mesa offers working frame-buffer objects and keeps them.
    EXPECT_TRUE(caps->has(C::OGL_EXT_FRAMEBUFFER_OBJECT));
    EXPECT_FALSE(log.contains("Disabling FBO support"));
    EXPECT_TRUE(caps->vertexPrograms);
    EXPECT_TRUE(caps->fragmentPrograms);
    EXPECT_TRUE(caps->nonPowerOfTwoTextures);
    EXPECT_GE(caps->textureUnits, 8);
    EXPECT_GE(caps->maxTextureSize, 2048);
    EXPECT_GE(caps->max3DTextureSize, 256);
    EXPECT_GE(caps->maxRenderBufferSize, 2048);
    EXPECT_GE(caps->maxSamples, 4);
    EXPECT_GE(caps->maxLights, 8);
    EXPECT_FALSE(caps->vertexBufferObjectsDisabled);
    EXPECT_EQ(caps->videoMemory, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CapabilitiesOfMesa, SwitchRestoresTheOldMesaRule)
{
    setMesaFramebufferObjectsDisabled(true);
    std::unique_ptr<C> caps(queryOpenGLCapabilities());
    // Reset straight after the query, because the setting would otherwise carry over into later
    // tests.
    setMesaFramebufferObjectsDisabled(false);
    EXPECT_FALSE(caps->has(C::OGL_EXT_FRAMEBUFFER_OBJECT));
}

} // namespace
} // namespace quarn::opengl
