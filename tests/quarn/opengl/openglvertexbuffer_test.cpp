/*
 * Checks the static translations from primitive types and index sizes to OpenGL constants, which
 * need neither a display nor a context.
 */
#include "quarn/opengl/openglvertexbuffer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace quarn::opengl {
namespace {

using P = quarn::graphics::PrimitiveTypeContainer;

TEST(OpenGLVertexBufferModes, PrimitiveTypesAndIndexSizes)
{
    // The last two rows fix the fallback: 0 and 99 give GL_POINTS, so an unlisted number still
    // yields a valid mode.
    const std::pair<std::int32_t, unsigned> modes[] = {{P::TRIANGLE_LIST, GL_TRIANGLES},
                                                       {P::LINE_LIST, GL_LINES},
                                                       {P::TRIANGLE_STRIP, GL_TRIANGLE_STRIP},
                                                       {P::LINE_STRIP, GL_LINE_STRIP},
                                                       {P::TRIANGLE_FAN, GL_TRIANGLE_FAN},
                                                       {P::POINT_LIST, GL_POINTS},
                                                       {0, GL_POINTS},
                                                       {99, GL_POINTS}};
    // The type is streamed into the message because a failing comparison alone would not tell
    // which row it came from.
    for (auto [type, mode] : modes)
        EXPECT_EQ(OpenGLVertexBuffer::getGLMode(type), mode) << type;
    EXPECT_EQ(OpenGLVertexBuffer::getGLIndexType(1), static_cast<unsigned>(GL_UNSIGNED_BYTE));
    EXPECT_EQ(OpenGLVertexBuffer::getGLIndexType(2), static_cast<unsigned>(GL_UNSIGNED_SHORT));
    EXPECT_EQ(OpenGLVertexBuffer::getGLIndexType(4), static_cast<unsigned>(GL_UNSIGNED_INT));
    // OpenGL has no three-byte index type; such a size is treated as two bytes.
    EXPECT_EQ(OpenGLVertexBuffer::getGLIndexType(3), static_cast<unsigned>(GL_UNSIGNED_SHORT));
}

} // namespace
} // namespace quarn::opengl
