/*
 * Renders a small scene into a real OpenGL window and reads single pixels back to check that a
 * stencil shadow darkens just the area inside its volume. A first pass draws the wall and the box,
 * then the shadow pass works on the buffers that pass left behind. The test therefore needs a
 * reachable X display, and the order of the two passes matters.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/fx/shadows/stencilshadowpass.h"
#include "quarn/objects/box.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/node.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderer.h"

namespace quarn::fx {
namespace {

using quarn::graphics::Display;
using quarn::math::Vector;
using quarn::objects::Node;

constexpr int SIZE = 64;

int redAt(int x, int y)
{
    glFinish();
    // Zeroed first, so a read that fails with a GL error gives 0 and matches none of the expected
    // values.
    std::array<unsigned char, 4> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel[0];
}

// A white wall at z = -19.5 behind a tall white box at z = -10, lit from
// x = 6 beside the camera: the box's shadow falls on the wall left of the
// box, and the camera sees it through the side of the volume.
TEST(StencilShadowGLTest, ThePixelsInTheVolumeAreDarkenedByTheQuad)
{
    Display* display = quarn::opengl::x11::createX11OpenGLDisplay();
    quarn::graphics::DisplayMode mode(SIZE, SIZE, quarn::graphics::PixelFormat::RGBA8888);
    mode.depthBits = 24;
    mode.stencilBits = 8;
    display->open(mode);
    ASSERT_TRUE(display->isOpen());
    display->setViewport(quarn::graphics::Viewport(0, 0, SIZE, SIZE));
    // Without a stencil buffer OpenGL lets the stencil test pass everywhere, and the darkening
    // could not be confined to the volume.
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    ASSERT_GE(stencilBits, 1) << "the mode asked for a stencil buffer";

    quarn::objects::NodeRefPtr scene = new Node;
    quarn::graphics::ShaderRefPtr unlit = new quarn::graphics::Shader;
    // With lighting off both boxes are drawn plain white, so a red value below 255 can come only
    // from the shadow or the background.
    unlit->getOrCreateLightState()->setEnabled(false);
    quarn::core::RefPtr<quarn::objects::Box> wallVisual = new quarn::objects::Box(100.0f, 100.0f, 1.0f);
    wallVisual->setMaterial(unlit.get());
    auto* wall = new Node(wallVisual.get());
    wall->setTranslation(Vector(0, 0, -20, 1));
    scene->addChild(wall);
    quarn::core::RefPtr<quarn::objects::Box> casterVisual = new quarn::objects::Box(2.0f, 8.0f, 2.0f);
    auto* caster = new Node(casterVisual.get());
    caster->setTranslation(Vector(0, 0, -10, 1));
    casterVisual->setMaterial(unlit.get());
    caster->setShadowMode(Node::SHADOW_CASTER);
    scene->addChild(caster);
    quarn::objects::LightRefPtr light = new quarn::objects::Light;
    light->setTranslation(Vector(6, 0, 0, 1));
    scene->addChild(light.get());
    quarn::objects::CameraRefPtr camera = new quarn::objects::Camera;
    // A 90 degree view makes the visible half-width equal to the distance. Pixel 22 lies at (22.5
    // - 32) / 32 = -0.297, which meets the wall at x = -5.8. The shadow there spans about x = -9.2
    // to -2.9.
    camera->setFov(1.5707964f);
    camera->setWidth(1);
    camera->setHeight(1);
    scene->addChild(camera.get());

    quarn::core::RefPtr<quarn::render::passes::DefaultRenderPass> wallPass =
        new quarn::render::passes::DefaultRenderPass(camera.get(), scene.get());
    wallPass->setClearFlags(Display::CLEAR_ALL);
    // Blue has no red, so a pixel that missed the geometry would read 0.
    wallPass->setClearColor(quarn::graphics::Color(0, 0, 1, 1));
    StencilShadowPassRefPtr shadowPass = new StencilShadowPass;
    // Clearing here would wipe out what the wall pass has just drawn.
    shadowPass->setClearFlags(0);
    quarn::render::RendererRefPtr renderer = new quarn::render::Renderer;
    renderer->addPass(wallPass.get());
    renderer->addPass(shadowPass.get());
    renderer->renderScene(scene.get(), camera.get());

    // Lit white, or white under black at 0.4: 255 * 0.6 = 153.
    EXPECT_NEAR(redAt(22, SIZE / 2), 153, 3) << "in the shadow";
    // Pixel 48 meets the wall near x = 10, on the light's side of the box.
    EXPECT_NEAR(redAt(48, SIZE / 2), 255, 3) << "lit";
    EXPECT_NEAR(redAt(SIZE / 2 + 1, SIZE / 2), 255, 3) << "the caster's lit face";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The passes, the renderer and the scene are let go while the display is still the current
    // instance.
    shadowPass = nullptr;
    wallPass = nullptr;
    renderer = nullptr;
    scene = nullptr;
    Display::setInstance(nullptr);
}

} // namespace
} // namespace quarn::fx
