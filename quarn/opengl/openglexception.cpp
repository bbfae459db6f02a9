/*
 * Turns an error code into a readable message for the base class and keeps the raw code; the
 * longer constructor also passes on the source position.
 */
#include "quarn/opengl/openglexception.h"

#include "quarn/opengl/errortext.h"

namespace quarn::opengl {

OpenGLException::OpenGLException(unsigned code)
    : quarn::core::Exception("OpenGL error: " + getErrorText(code)), m_code(code)
{
}

OpenGLException::OpenGLException(unsigned code, const char* file, int line, const char* function)
    : quarn::core::Exception("OpenGL error: " + getErrorText(code), file, line, function), m_code(code)
{
}

} // namespace quarn::opengl
