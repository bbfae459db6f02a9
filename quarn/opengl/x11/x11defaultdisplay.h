#pragma once

#include "quarn/opengl/x11/x11opengldisplay.h"

namespace quarn::opengl::x11 {

// The X11 display under the name the generic application asks for by
// default (and for -dsdl): no other windowing back end exists here.
class X11DefaultDisplay : public X11OpenGLDisplay
{
};

} // namespace quarn::opengl::x11
