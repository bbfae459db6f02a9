/*
 * Checks symbol lookup, the loaded entry points and the extension test against a real GLX context.
 * The lookup has to filter what GLX returns, because a non-null address does not prove that the
 * driver implements a function. The loader then stores the filtered results in global function
 * pointers, which the second test calls for real.
 */
#include "quarn/opengl/defaultopengllibrary.h"

#include <gtest/gtest.h>

#include "quarn/opengl/extensions.h"
#include "tests/quarn/opengl/glxtestsurface.h"

// Xlib after the test framework, whose names its macros would replace.
#include <GL/glx.h>

namespace quarn::opengl {
namespace {

using EntryPointsOfMesa = test::GLXPbufferTest;

TEST_F(EntryPointsOfMesa, MissingExtensionsGiveNullEvenWhereGLXHandsOutStubs)
{
    // The assertion below proves that GLX itself returns an address for this name, so the null
    // expected from the library comes from its own filtering.
    DefaultOpenGLLibrary library;
    // GLX answers any gl-prefixed name with a stub.
    ASSERT_NE(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glColorTableEXT")), nullptr);
    EXPECT_EQ(library.getSymbol("glColorTableEXT"), nullptr);      // EXT_paletted_texture
    EXPECT_EQ(library.getSymbol("glVertexArrayRangeNV"), nullptr); // NV_vertex_array_range
    EXPECT_EQ(library.getSymbol("glNewObjectBufferATI"), nullptr);
    EXPECT_EQ(library.getSymbol("glNoSuchEntryPoint"), nullptr);
    EXPECT_EQ(library.getSymbol(""), nullptr);
    EXPECT_NE(library.getSymbol("glClear"), nullptr);
    EXPECT_NE(library.getSymbol("glGetStringi"), nullptr);
    // Window-system functions, with their glX prefix, go through the same lookup as the gl names.
    EXPECT_NE(library.getSymbol("glXCreateContextAttribsARB"), nullptr);

    // The global pointers must agree with the lookup: null for what is missing, so that callers
    // can test them before use.
    initExtensions(library);
    EXPECT_EQ(glColorTableEXT, nullptr);
    EXPECT_EQ(glDebugMessageCallbackAMD, nullptr);
    EXPECT_NE(glBindBufferARB, nullptr);
    EXPECT_NE(glGenFramebuffersEXT, nullptr);
    EXPECT_NE(glUseProgramObjectARB, nullptr);
    EXPECT_NE(glActiveTextureARB, nullptr);
}

TEST_F(EntryPointsOfMesa, LoadedEntryPointsWork)
{
    // This test loads nothing itself, so the assertion stops it before a call through a null
    // pointer.
    ASSERT_NE(glGenBuffersARB, nullptr);
    GLuint buffer = 0;
    glGenBuffersARB(1, &buffer);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
    // Null data allocates the 128 bytes without filling them, which is enough for the size query.
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, 128, nullptr, GL_STATIC_DRAW_ARB);
    GLint size = 0;
    glGetBufferParameterivARB(GL_ARRAY_BUFFER_ARB, GL_BUFFER_SIZE_ARB, &size);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glDeleteBuffersARB(1, &buffer);
    EXPECT_EQ(size, 128);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EntryPointsOfMesa, ExtensionTestReadsTheIndexedAndTheWindowSystemLists)
{
    EXPECT_TRUE(isExtensionSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_TRUE(isExtensionSupported("ARB_multitexture"));
    EXPECT_TRUE(isExtensionSupported("GLX_ARB_create_context"));
    EXPECT_FALSE(isExtensionSupported("GL_EXT_paletted_texture"));
    // This is only the beginning of a supported name, so prefix matching would wrongly accept it.
    EXPECT_FALSE(isExtensionSupported("GL_ARB_vertex_buffer"));
}

} // namespace
} // namespace quarn::opengl
