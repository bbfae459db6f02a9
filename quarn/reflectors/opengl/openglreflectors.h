#pragma once

// The registrations of the OpenGL back end; the start-up list runs them once.
namespace quarn::openglreflectors {

void reflectDefaultOpenGLLibrary();
// The display on a current context, and the X11 window display derived from
// it, which the display setting finds by base type or name.
void reflectOpenGLDisplay();
void reflectX11OpenGLDisplay();
// The render states sent with OpenGL calls, each under its base kind.
void reflectOpenGLRenderStates();
// The texture render targets: frame-buffer objects and the copy fallback.
void reflectOpenGLFrameBufferObject();
void reflectOpenGLCopyTexImageRenderTarget();
// The GLSL and ARB assembly program classes, found by their extensions.
void reflectShaderPrograms();

// All of the above, in order.
void reflectOpenGL();

} // namespace quarn::openglreflectors
