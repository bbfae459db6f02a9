#pragma once

#include <string>

namespace quarn::opengl {

// The name of an OpenGL, frame-buffer or GLU error code; null for unknown codes.
const char* getErrorName(unsigned code);
// The name, else a readable text that still carries the code.
std::string getErrorText(unsigned code);
// Throws OpenGLException at the given position when the code is not 0.
void checkError(unsigned code, const char* function, const char* file, int line);

// The OpenGL name of an enum value as log lines show it; "0x" and the value in
// hexadecimal for values without a name here.
std::string getEnumName(unsigned value);

} // namespace quarn::opengl

// Throws for the error OpenGL reports now, naming the calling function.
#define QUARN_CHECK_GL_ERROR() ::quarn::opengl::checkError(glGetError(), QUARN_FUNCTION, QUARN_FILE, __LINE__)
