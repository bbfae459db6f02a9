/*
 * Registers the display mode, display buffer, display and null display, and holds reflectGraphics,
 * which runs the registrations of the graphics module in a fixed order. Each function fills a
 * Reflector and returns the Type it built. The long include list belongs to the work: the
 * signatures of Display's create methods mention the state and buffer classes, and these have to
 * be complete when the method pointers are registered.
 */
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybuffer.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/stencilbufferstate.h"
#include "quarn/graphics/texturestate.h"
// compile() and the create operations take and give buffers: reflecting them
// with the classes incomplete would give the pointers second, unmergeable
// type_infos.
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/graphics/graphicsreflectors.h"

namespace quarn::graphicsreflectors {

using quarn::graphics::Display;
using quarn::graphics::DisplayBuffer;
using quarn::graphics::DisplayMode;
using quarn::graphics::NullDisplay;
using quarn::graphics::PixelFormat;

quarn::reflect::Type* reflectDisplayMode()
{
    // The strings name the constructor parameters by position, so list and signature must stay the
    // same length and order. In the long form fullscreen and vsync are both bool, and swapping
    // their names would still compile. The narrow types set the ranges: frequency is 16 bits
    // signed, up to 32767, while depthBits and stencilBits are 8 bits signed, up to 127, so 144
    // and 24 both fit.
    return quarn::reflect::Reflector<DisplayMode>("quarn::graphics::DisplayMode")
        .constructor<>()
        .constructor<std::uint32_t, std::uint32_t, const PixelFormat&>({"width", "height", "pixelFormat"})
        .constructor<std::uint32_t, std::uint32_t, const PixelFormat&, bool, bool, std::int16_t, std::int8_t,
                     std::int8_t>(
            {"width", "height", "pixelFormat", "fullscreen", "vsync", "frequency", "depthBits", "stencilBits"})
        .property("fullscreen", &DisplayMode::isFullscreen)
        .property("vsync", &DisplayMode::isVSync)
        .property("frequency", &DisplayMode::getFrequency)
        .property("depthBits", &DisplayMode::getDepthBits)
        .property("stencilBits", &DisplayMode::getStencilBits)
        .property("multisampleBuffers", &DisplayMode::getMultisampleBuffers, &DisplayMode::setMultisampleBuffers)
        .property("multisampleSamples", &DisplayMode::getMultisampleSamples, &DisplayMode::setMultisampleSamples)
        .type();
}

quarn::reflect::Type* reflectDisplayBuffer()
{
    // The reflector is a named variable because the base, the enumeration and the method are added
    // in separate statements and type() is asked for at the end.
    quarn::reflect::Reflector<DisplayBuffer> reflector("quarn::graphics::DisplayBuffer");
    reflector.base<quarn::core::Buffer>();
    // Registered under the buffer's name, as scripts and files know it;
    // only the two named hints.
    reflector.enumeration<DisplayBuffer::Usage>("quarn::graphics::DisplayBuffer::Usage",
                                                {{"USAGE_STATIC", DisplayBuffer::USAGE_STATIC},
                                                 {"USAGE_DYNAMIC", DisplayBuffer::USAGE_DYNAMIC}});
    // No constructor is registered, so buffers come from elsewhere, such as the create methods of
    // Display.
    reflector.method("compile", &DisplayBuffer::compile);
    return reflector.type();
}

quarn::reflect::Type* reflectDisplay()
{
    quarn::reflect::Reflector<Display> reflector("quarn::graphics::Display");
    // The flags are tied to the C++ constants, so a changed value in Display carries over here
    // without an edit.
    reflector.enumeration<Display::ClearFlag>("quarn::graphics::Display::ClearFlag",
                                              {{"CLEAR_FRAME_BUFFER", Display::CLEAR_FRAME_BUFFER},
                                               {"CLEAR_DEPTH_BUFFER", Display::CLEAR_DEPTH_BUFFER},
                                               {"CLEAR_STENCIL_BUFFER", Display::CLEAR_STENCIL_BUFFER},
                                               {"CLEAR_ALL", Display::CLEAR_ALL}});
    // No constructor is registered: a display is obtained through instance or createDisplay. The
    // same goes for the objects made from it, since the create methods are the named way to get
    // states, buffers and render targets. Width, height and renderStateCache have no setter and
    // can only be read.
    reflector.method("instance", &Display::instance)
        .method("createDisplay", &Display::createDisplay)
        .method("destroyDisplay", &Display::destroyDisplay)
        .method("displayCreated", &Display::displayCreated)
        .method("clear", &Display::clear)
        .method("open", &Display::open)
        .method("close", &Display::close)
        .method("isOpen", &Display::isOpen)
        .method("update", &Display::update)
        .method("createAlphaBlendState", &Display::createAlphaBlendState)
        .method("createAlphaTestState", &Display::createAlphaTestState)
        .method("createCullState", &Display::createCullState)
        .method("createDepthBufferState", &Display::createDepthBufferState)
        .method("createFillState", &Display::createFillState)
        .method("createFogState", &Display::createFogState)
        .method("createLightState", &Display::createLightState)
        .method("createMaterialState", &Display::createMaterialState)
        .method("createShadeState", &Display::createShadeState)
        .method("createShaderProgramState", &Display::createShaderProgramState)
        .method("createStencilBufferState", &Display::createStencilBufferState)
        .method("createTextureState", &Display::createTextureState)
        .method("createVertexBuffer", &Display::createVertexBuffer)
        .method("createIndexBuffer", &Display::createIndexBuffer)
        .method("createPixelBuffer", &Display::createPixelBuffer)
        .method("createRenderTarget", &Display::createRenderTarget)
        .method("beginScene", &Display::beginScene)
        .method("endScene", &Display::endScene)
        .method("setAmbient", &Display::setAmbient)
        .property("width", &Display::width)
        .property("height", &Display::height)
        .property("renderStateCache", &Display::renderStateCache);
    return reflector.type();
}

quarn::reflect::Type* reflectNullDisplay()
{
    // Unlike Display itself, this type has a constructor and can be created by name. What Display
    // offers comes through the base and is not listed again.
    return quarn::reflect::Reflector<NullDisplay>("quarn::graphics::NullDisplay")
        .base<Display>()
        .constructor<>()
        .type();
}

void reflectGraphics()
{
    // Display comes before NullDisplay, which names it as base, and the render states come before
    // the materials, whose properties hand them out. Display's create methods mention state types
    // that are registered two calls later, in reflectRenderStates.
    reflectColor();
    reflectRectangle();
    reflectViewport();
    reflectDisplayMode();
    reflectDisplayBuffer();
    reflectDisplay();
    reflectNullDisplay();
    reflectRenderStates();
    reflectMaterials();
}

} // namespace quarn::graphicsreflectors
