#include "quarn/reflectors/opengl/openglreflectors.h"

// Registration logs, possibly before any other file has set up the standard
// streams; including them here makes sure they exist first.
#include <iostream>

#include "quarn/opengl/defaultopengllibrary.h"
#include "quarn/reflect/reflector.h"

namespace quarn::openglreflectors {

void reflectDefaultOpenGLLibrary()
{
    quarn::reflect::Reflector<quarn::opengl::DefaultOpenGLLibrary>("quarn::opengl::DefaultOpenGLLibrary")
        .base<quarn::system::Library>()
        .constructor();
}

void reflectOpenGL()
{
    reflectDefaultOpenGLLibrary();
}

} // namespace quarn::openglreflectors
