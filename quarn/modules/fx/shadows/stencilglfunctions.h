#pragma once

#include <GL/gl.h>

namespace quarn::fx {

// The OpenGL calls the stencil shadow pass makes, as one table: filled from
// the OpenGL library by default, replaced by a recording one in tests.
struct StencilGLFunctions
{
    void (*pushAttrib)(GLbitfield mask);
    void (*popAttrib)();
    void (*enable)(GLenum capability);
    void (*disable)(GLenum capability);
    void (*colorMask)(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
    void (*depthMask)(GLboolean flag);
    void (*depthFunc)(GLenum function);
    void (*stencilFunc)(GLenum function, GLint reference, GLuint mask);
    void (*stencilOp)(GLenum stencilFail, GLenum depthFail, GLenum depthPass);
    void (*polygonMode)(GLenum face, GLenum mode);
    void (*cullFace)(GLenum face);
    void (*color4f)(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
    void (*blendFunc)(GLenum source, GLenum destination);

    // The table of the OpenGL library itself.
    static StencilGLFunctions library();
};

// The table the pass uses; tests swap it.
StencilGLFunctions& stencilGL();

} // namespace quarn::fx
