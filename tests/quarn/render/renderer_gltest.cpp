/*
 * Draws a frame with real OpenGL in an X11 window and reads single pixels back, once through the
 * immediate Renderer and once through the compiled commands of a MultiPassRenderer. Both tests use
 * the scene and pass built in SetUp and the same pixel check, which holds the two paths to the
 * same picture. The display has to be open before anything is drawn or read.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/objects/box.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderer.h"

namespace quarn::render {
namespace {

using quarn::graphics::Color;
using quarn::graphics::Display;
using quarn::math::Vector;
using Pixel = std::array<unsigned char, 4>;

// Red, green, blue, alpha: the byte order glReadPixels delivers for GL_RGBA.
constexpr Pixel BLUE{0, 0, 255, 255};
constexpr Pixel WHITE{255, 255, 255, 255};

// A white box filling the middle of a 64 x 64 window, in front of a camera,
// drawn through a default pass that clears to blue.
class RendererGLTest : public ::testing::Test
{
protected:
    static constexpr int SIZE = 64;

    void SetUp() override
    {
        m_display = quarn::opengl::x11::createX11OpenGLDisplay();
        quarn::graphics::DisplayMode mode(SIZE, SIZE, quarn::graphics::PixelFormat::RGBA8888);
        mode.depthBits = 24;
        m_display->open(mode);
        // A fatal failure here keeps the test body from running, but TearDown still runs and then
        // finds null references, which it can reset.
        ASSERT_TRUE(m_display->isOpen());
        m_display->setViewport(quarn::graphics::Viewport(0, 0, SIZE, SIZE));

        m_scene = new quarn::objects::Node;
        auto* box = new quarn::objects::Node(new quarn::objects::Box(2.0f));
        // Far enough away that the box covers the centre of the window and leaves the corners to
        // the clear colour.
        box->setTranslation(Vector(0, 0, -6, 1));
        m_scene->addChild(box);
        m_camera = new quarn::objects::Camera;
        m_camera->setWidth(1);
        m_camera->setHeight(1);
        m_scene->addChild(m_camera.get());

        m_pass = new passes::DefaultRenderPass(m_camera.get(), m_scene.get());
        // Depth is cleared along with colour, since old depth values could keep the box from being
        // drawn.
        m_pass->setClearFlags(Display::CLEAR_FRAME_BUFFER | Display::CLEAR_DEPTH_BUFFER);
        m_pass->setClearColor(Color(0, 0, 1, 1));
    }

    void TearDown() override
    {
        // The scene objects are released while the display is still installed.
        m_pass = nullptr;
        m_scene = nullptr;
        m_camera = nullptr;
        Display::setInstance(nullptr);
    }

    static Pixel pixelAt(int x, int y)
    {
        glFinish();
        Pixel pixel{};
        // One RGBA pixel is four bytes, which fills the array exactly. OpenGL counts y from the
        // bottom of the window.
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    void expectBoxOnBlue()
    {
        // Samples (32, 32) on the box, and (2, 2) and (61, 61) near two opposite corners.
        EXPECT_EQ(pixelAt(SIZE / 2, SIZE / 2), WHITE);
        EXPECT_EQ(pixelAt(2, 2), BLUE);
        EXPECT_EQ(pixelAt(SIZE - 3, SIZE - 3), BLUE);
        // Catches an OpenGL error even when the pixels came out right.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    Display* m_display = nullptr;
    quarn::objects::NodeRefPtr m_scene;
    quarn::objects::CameraRefPtr m_camera;
    quarn::core::RefPtr<passes::DefaultRenderPass> m_pass;
};

TEST_F(RendererGLTest, TheDefaultPassDrawsTheSceneImmediately)
{
    RendererRefPtr renderer = new Renderer;
    renderer->addPass(m_pass.get());
    renderer->renderScene(m_scene.get(), m_camera.get());
    expectBoxOnBlue();
}

TEST_F(RendererGLTest, TheCompiledCommandsDrawTheSamePixels)
{
    MultiPassRenderer renderer;
    renderer.addPass(m_pass.get());
    renderer.execute(*m_display);
    expectBoxOnBlue();

    // Black replaces blue so that a clear carried out in spite of the disabled pass would show at
    // (2, 2).
    m_pass->setClearColor(Color(0, 0, 0, 1));
    m_pass->setEnabled(false);
    renderer.execute(*m_display);
    EXPECT_EQ(pixelAt(2, 2), BLUE) << "a disabled pass leaves the frame alone";
}

} // namespace
} // namespace quarn::render
