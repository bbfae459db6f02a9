#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/x11/glxsurface.h"

namespace quarn::opengl::test {

// A display that draws nothing itself but answers the capabilities of the
// current OpenGL context, so device buffers decide as on the real display.
class GLTestDisplay : public quarn::graphics::NullDisplay
{
public:
    bool vertexBufferObjectsDisabled = false;

protected:
    quarn::graphics::DisplayCaps* queryCapabilities() override
    {
        OpenGLDisplayCaps* caps = queryOpenGLCapabilities();
        caps->vertexBufferObjectsDisabled = vertexBufferObjectsDisabled;
        return caps;
    }
};

// A pbuffer context and the test display installed and open around it.
class GLDisplayTest : public ::testing::Test
{
protected:
    static constexpr int SIZE = 32;

    void SetUp() override
    {
        x11::SurfaceRequest request;
        request.width = SIZE;
        request.height = SIZE;
        m_surface = x11::GLXSurface::openPbuffer(request);
        m_display = new GLTestDisplay();
        quarn::graphics::Display::setInstance(m_display);
        openDisplay();
    }

    void TearDown() override
    {
        quarn::graphics::Display::setInstance(nullptr);
        m_surface.reset();
    }

    void openDisplay()
    {
        m_display->open(quarn::graphics::DisplayMode(SIZE, SIZE, quarn::graphics::PixelFormat::RGBA8888));
        glViewport(0, 0, SIZE, SIZE);
    }

    std::unique_ptr<x11::GLXSurface> m_surface;
    GLTestDisplay* m_display = nullptr;
};

} // namespace quarn::opengl::test
