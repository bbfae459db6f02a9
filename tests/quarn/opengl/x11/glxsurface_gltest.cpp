/*
 * Opens GLX windows and pbuffers on a real X server and checks the context, frame buffer and
 * window properties that result. Opening a surface makes its context current, so the plain OpenGL
 * calls in the tests go to the surface opened last unless makeCurrent picks another. Most tests
 * end by drawing and reading back a triangle, which shows that the current context can actually
 * render.
 */
#include "quarn/opengl/x11/glxsurface.h"

#include <gtest/gtest.h>
// Xlib after the test framework, whose names its macros would replace.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <array>

#include "quarn/core/exception.h"
#include "quarn/opengl/extensions.h"

namespace quarn::opengl::x11 {
namespace {

// Fills the surface red, draws a green triangle over its lower left half with
// fixed-function calls and reads two pixels back.
void drawAndCheckTriangle(int size)
{
    glViewport(0, 0, size, size);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0, 1, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(-1, 1);
    glEnd();
    glFinish();
    // A fatal failure leaves just this helper; the calling test continues after it.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::array<unsigned char, 4> inside{}, outside{};
    // For a size of 16 the pixels are (4, 4) and (12, 12). The triangle's long side lies on x + y
    // = 16, so the first is inside and the second outside.
    glReadPixels(size / 4, size / 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside.data());
    glReadPixels(size * 3 / 4, size * 3 / 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside.data());
    EXPECT_EQ(inside, (std::array<unsigned char, 4>{0, 255, 0, 255}));
    EXPECT_EQ(outside, (std::array<unsigned char, 4>{255, 0, 0, 255}));
}

TEST(GLXSurface, WindowWithoutMultisamplingGetsAVersionedCompatibilityContext)
{
    SurfaceRequest request;
    request.width = 64;
    request.height = 48;
    auto surface = GLXSurface::openWindow(request);
    ASSERT_NE(surface->getWindow(), 0u);
    EXPECT_EQ(glXGetCurrentContext(), surface->getContext());
    EXPECT_TRUE(surface->hasVersionedContext());
    EXPECT_GE(parseVersion(nullptr), 310);
    EXPECT_EQ(surface->getFramebuffer().samples, 0);
    EXPECT_GE(surface->getFramebuffer().depthBits, 24);
    EXPECT_GE(surface->getFramebuffer().stencilBits, 8);
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 0);
    // The entry points of the new context are loaded.
    EXPECT_NE(glGetStringi, nullptr);
    EXPECT_NE(glBindBufferARB, nullptr);

    // Xlib allocates the title and both class strings, and the caller has to release each with
    // XFree.
    XTextProperty title;
    ASSERT_TRUE(XGetWMName(surface->getXDisplay(), surface->getWindow(), &title));
    EXPECT_STREQ(reinterpret_cast<const char*>(title.value), "Quarn Engine OpenGL");
    XFree(title.value);
    XClassHint windowClass{};
    ASSERT_TRUE(XGetClassHint(surface->getXDisplay(), surface->getWindow(), &windowClass));
    EXPECT_STREQ(windowClass.res_class, "QUARNOPENGL");
    XFree(windowClass.res_name);
    XFree(windowClass.res_class);

    // The window is 64 x 48, so 48 is the largest square viewport that fits.
    drawAndCheckTriangle(48);
    surface->swapBuffers();
}

TEST(GLXSurface, MultisamplingSettlesOnTheMostSamplesOffered)
{
    // The software driver offers 4 samples; 8, 7, 6 and 5 are tried first.
    SurfaceRequest request;
    request.framebuffer.samples = 8;
    auto surface = GLXSurface::openWindow(request);
    EXPECT_EQ(surface->getFramebuffer().samples, 4);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);
}

TEST(GLXSurface, PbufferNeedsNoWindow)
{
    SurfaceRequest request;
    request.width = 16;
    request.height = 16;
    auto surface = GLXSurface::openPbuffer(request);
    EXPECT_EQ(surface->getWindow(), 0u);
    drawAndCheckTriangle(16);
}

TEST(GLXSurface, RefusedVersionFallsBackToTheLegacyContext)
{
    SurfaceRequest request;
    // No OpenGL 9.9 exists, so the driver must refuse the versioned context, and opening still has
    // to succeed.
    request.majorVersion = 9;
    request.minorVersion = 9;
    auto surface = GLXSurface::openPbuffer(request);
    EXPECT_FALSE(surface->hasVersionedContext());
    EXPECT_NE(glXGetCurrentContext(), nullptr);
    drawAndCheckTriangle(32);
}

TEST(GLXSurface, TwoSurfacesSwitchTheCurrentContext)
{
    auto first = GLXSurface::openPbuffer({});
    auto second = GLXSurface::openPbuffer({});
    EXPECT_EQ(glXGetCurrentContext(), second->getContext());
    first->makeCurrent();
    EXPECT_EQ(glXGetCurrentContext(), first->getContext());
    // The first surface is destroyed while its context is current. The second has to be made
    // current again before drawing, and must have survived the first one's destruction.
    first.reset();
    second->makeCurrent();
    drawAndCheckTriangle(32);
}

TEST(GLXSurface, FailedOpenLeavesTheCurrentContextAlone)
{
    auto current = GLXSurface::openPbuffer({});
    SurfaceRequest impossible;
    // No frame buffer offers 64 depth bits, so the search finds no match for either kind of
    // surface.
    impossible.framebuffer.depthBits = 64;
    for (bool window : {true, false}) {
        try {
            auto surface = window ? GLXSurface::openWindow(impossible) : GLXSurface::openPbuffer(impossible);
            // FAIL returns from the test and throws nothing, so the handler below cannot swallow
            // it.
            FAIL() << "opened without a matching frame buffer";
        } catch (const quarn::core::Exception& error) {
            EXPECT_EQ(error.getMessage(), "Failed to find an appropriate pixel format");
        }
        // Checked after each attempt, so a window or a pbuffer that disturbed the context is
        // caught separately.
        EXPECT_EQ(glXGetCurrentContext(), current->getContext());
    }
    drawAndCheckTriangle(32);
}

} // namespace
} // namespace quarn::opengl::x11
