#pragma once

#include "quarn/core/exception.h"

namespace quarn::opengl {

// An OpenGL error after a step that must not fail: "OpenGL error: " and the
// error's text.
class OpenGLException : public quarn::core::Exception
{
public:
    explicit OpenGLException(unsigned code);
    OpenGLException(unsigned code, const char* file, int line, const char* function);

    unsigned getCode() const { return m_code; }

private:
    unsigned m_code;
};

} // namespace quarn::opengl
