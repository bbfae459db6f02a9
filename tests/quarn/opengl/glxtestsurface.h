#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "quarn/opengl/x11/glxsurface.h"

namespace quarn::opengl::test {

// A small off-screen surface whose context is current for each test.
class GLXPbufferTest : public ::testing::Test
{
protected:
    static constexpr int SIZE = 32;

    void SetUp() override
    {
        x11::SurfaceRequest request;
        request.width = SIZE;
        request.height = SIZE;
        m_surface = x11::GLXSurface::openPbuffer(request);
        glViewport(0, 0, SIZE, SIZE);
    }

    std::unique_ptr<x11::GLXSurface> m_surface;
};

} // namespace quarn::opengl::test
