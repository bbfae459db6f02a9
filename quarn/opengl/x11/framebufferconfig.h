#pragma once

#include "quarn/opengl/x11/glxtypes.h"

namespace quarn::opengl::x11 {

// The frame buffer a surface asks for. Depth and stencil of -1 are
// unspecified: any size matches, and the plain choice takes 24 and 8.
struct FramebufferRequest
{
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = -1;
    int stencilBits = -1;
    int samples = 0;
};

// What a frame-buffer configuration really holds.
struct FramebufferAttributes
{
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
    int samples = 0;
};

struct FramebufferChoice
{
    FBConfigHandle config = nullptr;
    FramebufferAttributes attributes;
};

// Distance of a configuration from the request: the differences of the colour
// bits in total, of the depth bits and of the stencil bits; lower is closer.
int scoreFramebuffer(const FramebufferAttributes& attributes, const FramebufferRequest& request);

FramebufferAttributes readFramebufferAttributes(XDisplay* display, FBConfigHandle config);

// With samples requested, the multisampled configurations for n samples, then
// n - 1 and so on, and of the first count that has any the closest one; else,
// or without multisampling, the driver's first plain configuration. The
// drawable type is GLX_WINDOW_BIT or GLX_PBUFFER_BIT. Throws when nothing fits.
FramebufferChoice chooseFramebufferConfig(XDisplay* display, int screen, int drawableType,
                                          const FramebufferRequest& request);

} // namespace quarn::opengl::x11
