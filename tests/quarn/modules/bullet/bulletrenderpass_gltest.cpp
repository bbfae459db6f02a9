/*
 * Draws a physics space's debug lines into a real X11 OpenGL window and reads the pixels back. The
 * pass is run in two ways, through a Renderer that supplies the camera and through a
 * MultiPassRenderer where the pass needs a camera of its own. Both clear the window to blue, so a
 * pixel of another colour counts as part of a line.
 */
#include "quarn/modules/bullet/bulletrenderpass.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/physics/body.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/renderer.h"

namespace quarn::bullet::test {
namespace {

using quarn::graphics::Display;
using quarn::math::Vector;
using Pixel = std::array<unsigned char, 4>;

// Must match the clear colour set in SetUp, (0, 0, 1, 1), as bytes.
constexpr Pixel BLUE{0, 0, 255, 255};

// A 2-unit box 6 units in front of the camera, drawn as debug lines in a
// 64 x 64 window cleared to blue.
class BulletRenderPassGLTest : public ::testing::Test
{
protected:
    static constexpr int SIZE = 64;

    void SetUp() override
    {
        // The display is opened first, as drawing and reading pixels need its OpenGL context.
        m_display = quarn::opengl::x11::createX11OpenGLDisplay();
        quarn::graphics::DisplayMode mode(SIZE, SIZE, quarn::graphics::PixelFormat::RGBA8888);
        mode.depthBits = 24;
        m_display->open(mode);
        ASSERT_TRUE(m_display->isOpen());
        m_display->setViewport(quarn::graphics::Viewport(0, 0, SIZE, SIZE));

        m_space = new BulletSpace;
        quarn::core::RefPtr<quarn::physics::Body> box = m_space->createBody();
        // The vector holds half sizes, so the box is 2 units wide and its front face lies at z =
        // -5.
        box->createBoxShape(Vector(1.0f, 1.0f, 1.0f, 0.0f));
        box->build();
        box->setPosition(Vector(0.0f, 0.0f, -6.0f));
        m_space->addBody(box.get());

        m_scene = new quarn::objects::Node;
        m_camera = new quarn::objects::Camera;
        m_camera->setWidth(1);
        m_camera->setHeight(1);
        m_scene->addChild(m_camera.get());

        m_pass = new BulletRenderPass(m_space.get());
        m_pass->debugDraw().setDebugMode(btIDebugDraw::DBG_DrawWireframe);
        m_pass->setClearFlags(Display::CLEAR_FRAME_BUFFER | Display::CLEAR_DEPTH_BUFFER);
        m_pass->setClearColor(quarn::graphics::Color(0, 0, 1, 1));
    }

    void TearDown() override
    {
        // The pass, scene and space are let go while the display still exists, and the display
        // instance is reset last.
        m_pass = nullptr;
        m_scene = nullptr;
        m_camera = nullptr;
        m_space = nullptr;
        Display::setInstance(nullptr);
    }

    static Pixel pixelAt(int x, int y)
    {
        // Waits until all drawing is done before the pixel is read.
        glFinish();
        Pixel pixel{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    // Pixels of the frame that are not the clear colour.
    static int linePixels()
    {
        // Each comparison adds 0 or 1. Reading pixel by pixel makes 64 x 64 = 4096 reads, which is
        // fine for a window this small.
        int count = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                count += pixelAt(x, y) != BLUE;
        return count;
    }

    // A plain pointer that the fixture does not delete.
    Display* m_display = nullptr;
    BulletSpaceRefPtr m_space;
    quarn::objects::NodeRefPtr m_scene;
    quarn::objects::CameraRefPtr m_camera;
    BulletRenderPassRefPtr m_pass;
};

TEST_F(BulletRenderPassGLTest, DrawsTheOutlineWithTheRenderersCamera)
{
    quarn::render::RendererRefPtr renderer = new quarn::render::Renderer;
    // The pass has no camera here. It draws with the one given to renderScene.
    renderer->addPass(m_pass.get());
    renderer->renderScene(m_scene.get(), m_camera.get());
    EXPECT_GT(linePixels(), 20) << "the edges of the box";
    EXPECT_EQ(pixelAt(SIZE / 2, SIZE / 2), BLUE) << "lines only, the face is not filled";
    EXPECT_EQ(pixelAt(2, 2), BLUE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BulletRenderPassGLTest, CompiledCallbackDrawsWithThePassCamera)
{
    quarn::render::MultiPassRenderer renderer;
    renderer.addPass(m_pass.get());
    renderer.execute(*m_display);
    EXPECT_EQ(linePixels(), 0) << "no camera of its own: nothing drawn";

    // The camera is set on a pass that was already added and run, and the next execute uses it.
    m_pass->setCamera(m_camera.get());
    renderer.execute(*m_display);
    EXPECT_GT(linePixels(), 20);

    m_pass->setSpace(nullptr);
    renderer.execute(*m_display);
    // A count of zero also shows that the clear still happens, since the lines of the previous run
    // are gone.
    EXPECT_EQ(linePixels(), 0) << "no space: nothing drawn";
}

} // namespace
} // namespace quarn::bullet::test
