#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/fx/cubemaprenderpass.h"
#include "quarn/objects/box.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/opengl/openglpixelbuffer.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/render/renderer.h"

namespace quarn::fx {
namespace {

using quarn::graphics::Color;
using quarn::graphics::Display;
using quarn::math::Vector;
using quarn::objects::Node;

// Six unlit boxes of their own colours, one five units out along each axis
// from a centre node, and a cube-map pass rendering around that node: each
// face of the cube map shows the box on its own axis in its middle. A white
// marker beside each box, on the side that the face's first rows look at by
// the OpenGL cube-map layout, pins the up vector of every face.
TEST(CubeMapGLTest, EveryFaceShowsTheBoxOnItsAxis)
{
    // The window is as large as a face, for targets that copy the window.
    constexpr int SIZE = static_cast<int>(CubeMapRenderPass::FACE_SIZE);
    Display* display = quarn::opengl::x11::createX11OpenGLDisplay();
    quarn::graphics::DisplayMode mode(SIZE, SIZE, quarn::graphics::PixelFormat::RGBA8888);
    mode.depthBits = 24;
    display->open(mode);
    ASSERT_TRUE(display->isOpen());
    display->setViewport(quarn::graphics::Viewport(0, 0, SIZE, SIZE));

    struct Side
    {
        Vector position;
        std::array<unsigned char, 3> color;
        Vector marker;
    };
    // In the order of the faces: +X, -X, +Y, -Y, +Z, -Z. Row 0 of a side
    // face looks towards +y, of the +Y face towards -z, of the -Y face +z.
    const Side sides[6] = {
        {Vector(5, 0, 0, 1), {255, 0, 0}, Vector(5, 2.5f, 0, 1)},
        {Vector(-5, 0, 0, 1), {0, 255, 0}, Vector(-5, 2.5f, 0, 1)},
        {Vector(0, 5, 0, 1), {0, 0, 255}, Vector(0, 5, -2.5f, 1)},
        {Vector(0, -5, 0, 1), {255, 255, 0}, Vector(0, -5, 2.5f, 1)},
        {Vector(0, 0, 5, 1), {0, 255, 255}, Vector(0, 2.5f, 5, 1)},
        {Vector(0, 0, -5, 1), {255, 0, 255}, Vector(0, 2.5f, -5, 1)},
    };
    quarn::graphics::ShaderRefPtr white = new quarn::graphics::Shader;
    white->getOrCreateLightState()->setEnabled(false);
    quarn::objects::NodeRefPtr scene = new Node;
    for (const Side& side : sides) {
        quarn::graphics::ShaderRefPtr unlit = new quarn::graphics::Shader;
        unlit->getOrCreateLightState()->setEnabled(false);
        unlit->getOrCreateMaterialState()->setVertexColor(
            Color(side.color[0] / 255.0f, side.color[1] / 255.0f, side.color[2] / 255.0f, 1.0f));
        quarn::core::RefPtr<quarn::objects::Box> visual = new quarn::objects::Box(2.0f);
        visual->setMaterial(unlit.get());
        auto* box = new Node(visual.get());
        box->setTranslation(side.position);
        scene->addChild(box);
        quarn::core::RefPtr<quarn::objects::Box> markerVisual = new quarn::objects::Box(1.0f);
        markerVisual->setMaterial(white.get());
        auto* marker = new Node(markerVisual.get());
        marker->setTranslation(side.marker);
        scene->addChild(marker);
    }
    // The centre is hidden while the faces render, so its own big box
    // around the eye must not show.
    quarn::core::RefPtr<quarn::objects::Box> centreVisual = new quarn::objects::Box(3.0f);
    auto* centre = new Node(centreVisual.get());
    scene->addChild(centre);
    quarn::objects::CameraRefPtr camera = new quarn::objects::Camera;
    scene->addChild(camera.get());

    CubeMapRenderPassRefPtr pass = new CubeMapRenderPass;
    pass->setScene(scene.get());
    pass->setNode(centre);
    quarn::render::RendererRefPtr renderer = new quarn::render::Renderer;
    renderer->addPass(pass.get());
    renderer->renderScene(scene.get(), camera.get());
    EXPECT_FALSE(centre->isHidden()) << "the centre is shown again after the faces";

    auto* buffer = dynamic_cast<quarn::opengl::OpenGLPixelBuffer*>(pass->getCubeMap()->getPixelBuffer());
    ASSERT_TRUE(buffer);
    ASSERT_EQ(buffer->getTarget(), static_cast<unsigned>(GL_TEXTURE_CUBE_MAP));
    glFinish();
    buffer->bind(0);
    std::vector<unsigned char> pixels(std::size_t(SIZE) * SIZE * 4);
    for (int face = 0; face < 6; ++face) {
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        auto at = [&](int row) { return &pixels[(std::size_t(row) * SIZE + SIZE / 2) * 4]; };
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(at(SIZE / 2)[c], sides[face].color[c], 2) << "face " << face << ", channel " << c;
            EXPECT_NEAR(at(SIZE / 4)[c], 255, 2) << "marker, face " << face << ", channel " << c;
        }
        EXPECT_LE(at(SIZE * 3 / 4)[0] + at(SIZE * 3 / 4)[1] + at(SIZE * 3 / 4)[2], 6)
            << "the cleared side opposite the marker, face " << face;
    }
    buffer->unbind();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    renderer = nullptr;
    pass = nullptr;
    scene = nullptr;
    Display::setInstance(nullptr);
}

} // namespace
} // namespace quarn::fx
