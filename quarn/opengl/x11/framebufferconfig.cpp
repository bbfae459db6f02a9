#include "quarn/opengl/x11/framebufferconfig.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"

namespace quarn::opengl::x11 {

namespace {

struct XFreeDeleter
{
    void operator()(void* pointer) const { XFree(pointer); }
};
using ConfigList = std::unique_ptr<GLXFBConfig[], XFreeDeleter>;

ConfigList chooseConfigs(::Display* display, int screen, const std::vector<int>& attributes, int& count)
{
    count = 0;
    ConfigList configs(glXChooseFBConfig(display, screen, attributes.data(), &count));
    if (!configs)
        count = 0;
    return configs;
}

std::vector<int> commonAttributes(int drawableType)
{
    // Pbuffers are double-buffered too: the software driver copies a drawn
    // front buffer through the X server, which refuses it for pbuffers.
    return {GLX_DRAWABLE_TYPE, drawableType, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True};
}

bool hasMultisample(::Display* display, int screen)
{
    const char* extensions = glXQueryExtensionsString(display, screen);
    return extensions && std::strstr(extensions, "GLX_ARB_multisample");
}

FramebufferChoice chooseMultisampled(::Display* display, int screen, int drawableType,
                                     const FramebufferRequest& request)
{
    for (int samples = request.samples; samples >= 1; --samples) {
        std::vector<int> attributes = commonAttributes(drawableType);
        attributes.insert(attributes.end(), {GLX_SAMPLE_BUFFERS, 1, GLX_SAMPLES, samples, None});
        int count = 0;
        ConfigList configs = chooseConfigs(display, screen, attributes, count);
        FramebufferChoice best;
        int bestScore = 0;
        for (int i = 0; i < count; ++i) {
            FramebufferAttributes found = readFramebufferAttributes(display, configs[i]);
            int score = scoreFramebuffer(found, request);
            if (!best.config || score < bestScore) {
                best = {configs[i], found};
                bestScore = score;
            }
        }
        if (best.config)
            return best;
    }
    return {};
}

FramebufferChoice choosePlain(::Display* display, int screen, int drawableType,
                              const FramebufferRequest& request)
{
    std::vector<int> attributes = commonAttributes(drawableType);
    attributes.insert(attributes.end(),
                      {GLX_RED_SIZE, request.redBits, GLX_GREEN_SIZE, request.greenBits, GLX_BLUE_SIZE,
                       request.blueBits, GLX_ALPHA_SIZE, request.alphaBits, GLX_DEPTH_SIZE,
                       request.depthBits < 0 ? 24 : request.depthBits, GLX_STENCIL_SIZE,
                       request.stencilBits < 0 ? 8 : request.stencilBits, None});
    int count = 0;
    ConfigList configs = chooseConfigs(display, screen, attributes, count);
    if (count == 0)
        return {};
    return {configs[0], readFramebufferAttributes(display, configs[0])};
}

} // namespace

int scoreFramebuffer(const FramebufferAttributes& attributes, const FramebufferRequest& request)
{
    int requestedColor = request.redBits + request.greenBits + request.blueBits + request.alphaBits;
    int color = attributes.redBits + attributes.greenBits + attributes.blueBits + attributes.alphaBits;
    int depth = request.depthBits < 0 ? attributes.depthBits : request.depthBits;
    int stencil = request.stencilBits < 0 ? attributes.stencilBits : request.stencilBits;
    return std::abs(color - requestedColor) + std::abs(attributes.depthBits - depth) +
           std::abs(attributes.stencilBits - stencil);
}

FramebufferAttributes readFramebufferAttributes(::Display* display, GLXFBConfig config)
{
    FramebufferAttributes result;
    glXGetFBConfigAttrib(display, config, GLX_RED_SIZE, &result.redBits);
    glXGetFBConfigAttrib(display, config, GLX_GREEN_SIZE, &result.greenBits);
    glXGetFBConfigAttrib(display, config, GLX_BLUE_SIZE, &result.blueBits);
    glXGetFBConfigAttrib(display, config, GLX_ALPHA_SIZE, &result.alphaBits);
    glXGetFBConfigAttrib(display, config, GLX_DEPTH_SIZE, &result.depthBits);
    glXGetFBConfigAttrib(display, config, GLX_STENCIL_SIZE, &result.stencilBits);
    glXGetFBConfigAttrib(display, config, GLX_SAMPLES, &result.samples);
    return result;
}

FramebufferChoice chooseFramebufferConfig(::Display* display, int screen, int drawableType,
                                          const FramebufferRequest& request)
{
    FramebufferChoice choice;
    if (request.samples > 0) {
        if (hasMultisample(display, screen))
            choice = chooseMultisampled(display, screen, drawableType, request);
        else
            QUARN_LOG(LOG_WARNING) << "MSAA not supported!" << std::endl;
    }
    if (!choice.config)
        choice = choosePlain(display, screen, drawableType, request);
    if (!choice.config)
        QUARN_THROW(quarn::core::Exception, "Failed to find an appropriate pixel format");
    return choice;
}

} // namespace quarn::opengl::x11
