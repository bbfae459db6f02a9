/*
 * Pins the wording of error texts, exception messages and enum names, which are produced from
 * plain numbers without a driver. OpenGL, framebuffer and GLU codes share one lookup, and the
 * exception puts its own prefix before the text found there. Unknown numbers still give readable
 * output: decimal for errors, hexadecimal for enums.
 */
#include "quarn/opengl/errortext.h"

#include <gtest/gtest.h>

#include "quarn/opengl/openglexception.h"

namespace quarn::opengl {
namespace {

TEST(ErrorText, NamesOpenGLFramebufferAndGluCodes)
{
    struct Case
    {
        unsigned code;
        const char* text;
    };
    // OpenGL and GLU codes may share a text, as 1280 and 100900 do. 100159 and 100288 each lie one
    // past a known code, 100158 and 100287, and so guard the upper ends of those ranges.
    const Case cases[] = {
        {0, "no error"},
        {1280, "invalid enum"},
        {100900, "invalid enum"},
        {1282, "invalid operation"},
        {1285, "out of memory"},
        {100903, "incompatible GL version"},
        {36061, "FBO unsupported"},
        {36182, "incomplete multisample buffer"},
        {100151, "missing gluBeginPolygon"},
        {100158, "FIST recovery process fatal error"},
        {100251, "spline order un-supported"},
        {100280, "UNUSED"},
        {100287, "duplicate point on pwlcurve"},
        {1286, "Invalid framebuffer operation"},
        {1234, "Unknown error: 1234"},
        {100159, "Unknown error: 100159"},
        {100288, "Unknown error: 100288"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getErrorText(c.code), c.text) << c.code;
    // A code can have a text and still have no name: 1286 is described in the table above, yet its
    // name is null.
    EXPECT_EQ(getErrorName(1286), nullptr);
}

TEST(ErrorText, ExceptionCarriesTheErrorText)
{
    OpenGLException error(1282);
    EXPECT_EQ(error.getMessage(), "OpenGL error: invalid operation");
    EXPECT_NO_THROW(checkError(0, "f", "file.cpp", 1));
    try {
        checkError(1281, "quarn::opengl::f", "file.cpp", 12);
        // Reached only if nothing was thrown; FAIL records the failure and returns from the test.
        FAIL();
    } catch (const OpenGLException& thrown) {
        EXPECT_EQ(thrown.getCode(), 1281u);
        EXPECT_EQ(thrown.getMessage(), "OpenGL error: invalid value");
    }
}

TEST(ErrorText, EnumNamesFallBackToHexadecimal)
{
    EXPECT_EQ(getEnumName(0), "GL_NONE");
    EXPECT_EQ(getEnumName(0x88E4), "GL_STATIC_DRAW_ARB");
    // The six cube map faces have consecutive values from 0x8515 to 0x851A; the first and the last
    // are checked.
    EXPECT_EQ(getEnumName(0x8515), "GL_TEXTURE_CUBE_MAP_POSITIVE_X");
    EXPECT_EQ(getEnumName(0x851A), "GL_TEXTURE_CUBE_MAP_NEGATIVE_Z");
    EXPECT_EQ(getEnumName(0x8D00), "GL_DEPTH_ATTACHMENT_EXT");
    EXPECT_EQ(getEnumName(0x8C40), "0x8c40");
}

} // namespace
} // namespace quarn::opengl
