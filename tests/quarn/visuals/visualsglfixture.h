#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderer.h"

namespace quarn::visuals::test {

// A real OpenGL display of SIZE² pixels and a scene drawn through the
// default render pass by a camera at the origin looking down -z with a
// quarter-turn field of view: at z = -10 the view spans -10 to 10.
class VisualsGLFixture : public ::testing::Test
{
public:
    static constexpr int SIZE = 64;
    using Pixel = std::array<int, 3>;

protected:
    void SetUp() override
    {
        quarn::graphics::Display* display = quarn::opengl::x11::createX11OpenGLDisplay();
        quarn::graphics::DisplayMode mode(SIZE, SIZE, quarn::graphics::PixelFormat::RGBA8888);
        mode.depthBits = 24;
        display->open(mode);
        ASSERT_TRUE(display->isOpen());
        display->setViewport(quarn::graphics::Viewport(0, 0, SIZE, SIZE));
        m_scene = new quarn::objects::Node;
        m_camera = new quarn::objects::Camera;
        m_camera->setFov(1.5707964f);
        m_camera->setWidth(1);
        m_camera->setHeight(1);
        m_scene->addChild(m_camera.get());
    }

    void TearDown() override
    {
        m_scene = nullptr;
        m_camera = nullptr;
        quarn::graphics::Display::setInstance(nullptr);
    }

    // Adds the visual in a node at the position.
    quarn::objects::Node* add(quarn::objects::Visual* visual, const quarn::math::Vector& position)
    {
        auto* node = new quarn::objects::Node(visual);
        node->setTranslation(position);
        m_scene->addChild(node);
        return node;
    }

    // Draws the scene over a background of the colour.
    void draw(const quarn::graphics::Color& background)
    {
        quarn::core::RefPtr<quarn::render::passes::DefaultRenderPass> pass =
            new quarn::render::passes::DefaultRenderPass(m_camera.get(), m_scene.get());
        pass->setClearFlags(quarn::graphics::Display::CLEAR_ALL);
        pass->setClearColor(background);
        quarn::render::RendererRefPtr renderer = new quarn::render::Renderer;
        renderer->addPass(pass.get());
        renderer->renderScene(m_scene.get(), m_camera.get());
        glFinish();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Red, green and blue of the pixel, row 0 at the bottom.
    static Pixel pixelAt(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    static void expectNear(const Pixel& actual, const Pixel& expected, int tolerance = 3)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
    }

    quarn::objects::NodeRefPtr m_scene;
    quarn::objects::CameraRefPtr m_camera;
};

} // namespace quarn::visuals::test
