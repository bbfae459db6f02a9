#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>

#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/opengl/opengldisplay.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

namespace quarn::gui {
namespace {

using Pixel = std::array<unsigned char, 4>;

Pixel pixelAt(int x, int y)
{
    Pixel pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// A window's quad drawn on the real display with pixel coordinates: it
// covers its rectangle from the top-left corner right and down, and
// nothing else.
TEST(WindowGLTest, TheFillQuadCoversTheWindowRectangle)
{
    constexpr int SIZE = 32;
    quarn::opengl::OpenGLDisplay* display = quarn::opengl::x11::createX11OpenGLDisplay();
    display->open(quarn::graphics::DisplayMode(SIZE, SIZE, quarn::graphics::PixelFormat::RGBA8888));
    ASSERT_TRUE(display->isOpen());
    {
        quarn::core::RefPtr<Window> window = Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "w", "", 16, 8);
        window->setColor(quarn::graphics::Color(0.0f, 1.0f, 0.0f, 1.0f));
        WindowRectangle* rectangle = window->getRectangle();
        ASSERT_NE(rectangle->getVertexBuffer(), nullptr);

        glViewport(0, 0, SIZE, SIZE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // GUI space: x right, y up, the origin at the top left of the surface.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, SIZE, -SIZE, 0, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        rectangle->getFillShader()->apply(0, nullptr);
        quarn::graphics::VertexBuffer* vertices = rectangle->getVertexBuffer();
        quarn::graphics::IndexBuffer* indices = rectangle->getSubMeshes()[0]->getIndexBuffer();
        vertices->bind(0);
        vertices->draw(indices, 0, std::int32_t(indices->getIndexCount()));
        vertices->unbind();
        rectangle->getFillShader()->finish();
        glFinish();

        // Rows are read from the bottom: the window covers rows 24 to 31.
        const Pixel inside = pixelAt(4, 28), outsideRight = pixelAt(20, 28), outsideBelow = pixelAt(4, 20);
        EXPECT_GT(inside[1], 128) << "drawn";
        EXPECT_EQ(outsideRight, (Pixel{0, 0, 0, 255}));
        EXPECT_EQ(outsideBelow, (Pixel{0, 0, 0, 255}));
    }
    quarn::graphics::Display::setInstance(nullptr);
}

} // namespace
} // namespace quarn::gui
