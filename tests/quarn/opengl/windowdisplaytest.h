#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

namespace quarn::opengl::test {

// The window display open on a small window with a depth buffer; its
// capabilities record may be changed by a test to play another driver, and
// is queried afresh for the next test.
class WindowDisplayTest : public ::testing::Test
{
protected:
    static constexpr int SIZE = 32;

    void SetUp() override
    {
        m_display = x11::createX11OpenGLDisplay();
        quarn::graphics::DisplayMode mode(SIZE, SIZE, quarn::graphics::PixelFormat::RGBA8888);
        mode.depthBits = 24;
        m_display->open(mode);
        ASSERT_TRUE(m_display->isOpen());
    }

    void TearDown() override { quarn::graphics::Display::setInstance(nullptr); }

    OpenGLDisplayCaps& caps() { return const_cast<OpenGLDisplayCaps&>(m_display->getOpenGLCapabilities()); }

    // R, G, B, A of the bound read buffer at (x, y), bottom-up.
    static std::array<unsigned char, 4> readPixel(int x, int y)
    {
        std::array<unsigned char, 4> pixel{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    OpenGLDisplay* m_display = nullptr;
};

} // namespace quarn::opengl::test
