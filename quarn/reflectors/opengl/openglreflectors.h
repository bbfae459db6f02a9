#pragma once

// The registrations of the OpenGL back end; the start-up list runs them once.
namespace quarn::openglreflectors {

void reflectDefaultOpenGLLibrary();

// All of the above, in order.
void reflectOpenGL();

} // namespace quarn::openglreflectors
