/*
 * Describes the OpenGL library, displays, render states and texture render targets to the
 * reflection system. Each registration names a base type, which links the OpenGL class to the more
 * general one it derives from. The displays form a chain from OpenGLDisplay through
 * X11OpenGLDisplay to X11DefaultDisplay. reflectOpenGL runs the whole set in sequence, the shader
 * programs last.
 */
#include "quarn/reflectors/opengl/openglreflectors.h"

// Registration logs, possibly before any other file has set up the standard
// streams; including them here makes sure they exist first.
#include <iostream>

#include "quarn/graphics/display.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/opengl/defaultopengllibrary.h"
#include "quarn/opengl/openglcopyteximagerendertarget.h"
#include "quarn/opengl/opengldisplay.h"
#include "quarn/opengl/openglframebufferobject.h"
#include "quarn/opengl/openglrenderstates.h"
#include "quarn/opengl/opengltexturestate.h"
#include "quarn/opengl/x11/x11defaultdisplay.h"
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
    // X11OpenGLDisplay goes ahead of the second registration, which names it as base. The second
    // class is registered under a name that differs from its C++ name, so a lookup by name must
    // use the string given here.
    quarn::reflect::Reflector<quarn::opengl::x11::X11OpenGLDisplay>("quarn::opengl::x11::X11OpenGLDisplay")
        .base<quarn::opengl::OpenGLDisplay>()
        .constructor();
    // The generic application's default display name reaches X11.
    quarn::reflect::Reflector<quarn::opengl::x11::X11DefaultDisplay>("quarn::sdl::SDLDisplay")
        .base<quarn::opengl::x11::X11OpenGLDisplay>()
        .constructor();
}

namespace {

template <class State, class Base> void reflectState(const char* name)
{
    // The template keyword is required since Reflector<State> depends on a template parameter;
    // without it, the < after base would be parsed as less-than. No constructor is registered, so
    // a state's type offers no way to create one.
    quarn::reflect::Reflector<State>(name).template base<Base>();
}

} // namespace

void reflectOpenGLRenderStates()
{
    using namespace quarn::opengl;
    namespace g = quarn::graphics;
    // The name string is not derived from the template argument, so renaming a state class means
    // changing both.
    reflectState<OpenGLAlphaBlendState, g::AlphaBlendState>("quarn::opengl::OpenGLAlphaBlendState");
    reflectState<OpenGLAlphaTestState, g::AlphaTestState>("quarn::opengl::OpenGLAlphaTestState");
    reflectState<OpenGLCullState, g::CullState>("quarn::opengl::OpenGLCullState");
    reflectState<OpenGLDepthBufferState, g::DepthBufferState>("quarn::opengl::OpenGLDepthBufferState");
    reflectState<OpenGLFillState, g::FillState>("quarn::opengl::OpenGLFillState");
    reflectState<OpenGLFogState, g::FogState>("quarn::opengl::OpenGLFogState");
    reflectState<OpenGLLightState, g::LightState>("quarn::opengl::OpenGLLightState");
    reflectState<OpenGLMaterialState, g::MaterialState>("quarn::opengl::OpenGLMaterialState");
    reflectState<OpenGLShadeState, g::ShadeState>("quarn::opengl::OpenGLShadeState");
    reflectState<OpenGLStencilBufferState, g::StencilBufferState>("quarn::opengl::OpenGLStencilBufferState");
    reflectState<OpenGLTextureState, g::TextureState>("quarn::opengl::OpenGLTextureState");
}

void reflectOpenGLFrameBufferObject()
{
    // Like the states, the render targets are registered with a base but no constructor.
    quarn::reflect::Reflector<quarn::opengl::OpenGLFrameBufferObject>(
        "quarn::opengl::OpenGLFrameBufferObject")
        .base<quarn::graphics::TextureRenderTarget>();
}

void reflectOpenGLCopyTexImageRenderTarget()
{
    quarn::reflect::Reflector<quarn::opengl::OpenGLCopyTexImageRenderTarget>(
        "quarn::opengl::OpenGLCopyTexImageRenderTarget")
        .base<quarn::graphics::TextureRenderTarget>();
}

void reflectOpenGL()
{
    reflectDefaultOpenGLLibrary();
    reflectOpenGLDisplay();
    reflectX11OpenGLDisplay();
    reflectOpenGLRenderStates();
    reflectOpenGLFrameBufferObject();
    reflectOpenGLCopyTexImageRenderTarget();
    reflectShaderPrograms();
}

} // namespace quarn::openglreflectors
