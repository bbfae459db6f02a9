#include "quarn/opengl/x11/framebufferconfig.h"

#include <gtest/gtest.h>

namespace quarn::opengl::x11 {
namespace {

TEST(FramebufferScore, SumsTheColourDepthAndStencilDistances)
{
    FramebufferRequest request; // 32 colour bits, depth and stencil unspecified
    FramebufferAttributes exact{8, 8, 8, 8, 24, 8, 4};
    EXPECT_EQ(scoreFramebuffer(exact, request), 0);

    FramebufferAttributes noAlpha{8, 8, 8, 0, 16, 0, 4};
    EXPECT_EQ(scoreFramebuffer(noAlpha, request), 8); // unspecified depth and stencil match anything

    request.depthBits = 24;
    request.stencilBits = 8;
    EXPECT_EQ(scoreFramebuffer(noAlpha, request), 8 + 8 + 8);
    FramebufferAttributes deeper{8, 8, 8, 8, 32, 8, 4};
    EXPECT_EQ(scoreFramebuffer(deeper, request), 8);
}

} // namespace
} // namespace quarn::opengl::x11
