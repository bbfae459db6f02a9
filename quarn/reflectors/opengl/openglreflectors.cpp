#include "quarn/reflectors/opengl/openglreflectors.h"

// Registration logs, possibly before any other file has set up the standard
// streams; including them here makes sure they exist first.
#include <iostream>

#include "quarn/graphics/display.h"
#include "quarn/opengl/defaultopengllibrary.h"
#include "quarn/opengl/opengldisplay.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/reflect/reflector.h"

namespace quarn::openglreflectors {

void reflectDefaultOpenGLLibrary()
{
    quarn::reflect::Reflector<quarn::opengl::DefaultOpenGLLibrary>("quarn::opengl::DefaultOpenGLLibrary")
        .base<quarn::system::Library>()
        .constructor();
}

void reflectOpenGLDisplay()
{
    quarn::reflect::Reflector<quarn::opengl::OpenGLDisplay>("quarn::opengl::OpenGLDisplay")
        .base<quarn::graphics::Display>()
        .constructor();
}

void reflectX11OpenGLDisplay()
{
    quarn::reflect::Reflector<quarn::opengl::x11::X11OpenGLDisplay>("quarn::opengl::x11::X11OpenGLDisplay")
        .base<quarn::opengl::OpenGLDisplay>()
        .constructor();
}

void reflectOpenGL()
{
    reflectDefaultOpenGLLibrary();
    reflectOpenGLDisplay();
    reflectX11OpenGLDisplay();
    reflectShaderPrograms();
}

} // namespace quarn::openglreflectors
