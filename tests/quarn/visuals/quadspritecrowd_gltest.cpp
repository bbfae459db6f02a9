/*
 * Draws one sprite through the whole renderer into a real OpenGL window under X11 and judges it by
 * single pixels read back from the frame. The display must be open and the Cg module registered
 * before the crowd is made; the instance data is then written straight into the crowd's vertex
 * buffer. At the end the graphics objects are released while the display still exists.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/modules/cg/cgshaderprogram.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderer.h"
#include "quarn/visuals/quadspritecrowd.h"
#include "quarn/visuals/quadspritematerial.h"

namespace quarn::visuals::test {
namespace {

using quarn::graphics::Display;
using quarn::math::Vector;

constexpr int SIZE = 64;
// Half of pi, in radians.
constexpr float QUARTER_TURN = 1.5707964f;

// Waits for the drawing to finish, then reads one pixel. OpenGL counts y from the bottom edge;
// alpha is dropped.
std::array<int, 3> rgbAt(int x, int y)
{
    glFinish();
    std::array<unsigned char, 4> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return {pixel[0], pixel[1], pixel[2]};
}

void expectColor(int x, int y, std::array<int, 3> expected, const char* what)
{
    const std::array<int, 3> actual = rgbAt(x, y);
    // The tolerance of 3 steps out of 255 leaves room for rounding in blending and conversion.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], 3) << what << " at (" << x << ", " << y << "), channel " << c;
}

// One sprite 10 units wide, 10 units in front of a camera with a quarter-turn
// field of view, turned by an eighth: a diamond over the middle of a blue
// frame, its red premultiplied by the half alpha of its colour.
TEST(QuadSpriteCrowdGLTest, ASpriteIsDrawnTurnedAndSizedByItsInstance)
{
    Display* display = quarn::opengl::x11::createX11OpenGLDisplay();
    quarn::graphics::DisplayMode mode(SIZE, SIZE, quarn::graphics::PixelFormat::RGBA8888);
    mode.depthBits = 24;
    display->open(mode);
    ASSERT_TRUE(display->isOpen());
    display->setViewport(quarn::graphics::Viewport(0, 0, SIZE, SIZE));
    // Comes before the crowd is created, because the crowd's material is expected below to hold a
    // Cg vertex program.
    quarn::io::ModuleRegistry::instanceMutable().registerCgModule();

    quarn::core::RefPtr<QuadSpriteCrowd> crowd = new QuadSpriteCrowd;
    quarn::graphics::Shader* shader = dynamic_cast<quarn::graphics::Shader*>(crowd->getMaterial());
    // A fatal check, since the pointer is dereferenced on the next line.
    ASSERT_NE(shader, nullptr);
    quarn::graphics::ShaderProgramState* programs = shader->getShaderProgramState();
    ASSERT_NE(programs, nullptr);
    ASSERT_NE(dynamic_cast<quarn::cg::CgShaderProgram*>(programs->getVertexProgram().get()), nullptr);
    EXPECT_EQ(programs->getVertexProgram()->getCode(), QuadSpriteMaterial::VERTEX_PROGRAM);

    // A single white texel leaves the colour to the instance alone.
    const std::uint8_t white[] = {255, 255, 255, 255};
    quarn::core::RefPtr<quarn::graphics::Image> image(
        new quarn::graphics::Image(white, 1, 1, quarn::graphics::PixelFormat::RGBA8888));
    quarn::graphics::TextureRefPtr texture(new quarn::graphics::Texture(*display));
    texture->copyFrom(*image, quarn::graphics::PixelBuffer::FLAG_NO_MIPMAPS);
    shader->getOrCreateTextureState()->setTexture(0, texture);

    // The margin covers the sprite, so the crowd is not culled as a point.
    crowd->setMargin(5.0f);
    crowd->updateMeshIfDirty();
    quarn::graphics::VertexBuffer* instances = crowd->getVertexBuffer();
    instances->setCount(1);
    {
        quarn::graphics::DisplayBufferLock lock(*instances, quarn::core::BufferBase::LOCK_WRITE);
        // An instance takes 24 bytes: three position floats at 0, four colour bytes at 12, then
        // size and rotation as two floats at 16. The braces release the lock before the crowd is
        // updated.
        const float position[3] = {0, 0, -10};
        const std::uint8_t color[4] = {255, 0, 0, 128};
        const float sizeRotation[2] = {10.0f, QUARTER_TURN / 2};
        std::memcpy(lock.as<std::uint8_t>(), position, sizeof position);
        std::memcpy(lock.as<std::uint8_t>() + 12, color, sizeof color);
        std::memcpy(lock.as<std::uint8_t>() + 16, sizeRotation, sizeof sizeRotation);
    }
    crowd->updateCrowd();

    quarn::objects::NodeRefPtr scene = new quarn::objects::Node;
    scene->addChild(new quarn::objects::Node(crowd.get()));
    quarn::objects::CameraRefPtr camera = new quarn::objects::Camera;
    // At distance 10 a quarter-turn view reaches 10 * tan(45 degrees) = 10 units to each side, so
    // the sprite's half-width of 5 covers 0.5 of it.
    camera->setFov(QUARTER_TURN);
    camera->setWidth(1);
    camera->setHeight(1);
    scene->addChild(camera.get());
    quarn::core::RefPtr<quarn::render::passes::DefaultRenderPass> pass =
        new quarn::render::passes::DefaultRenderPass(camera.get(), scene.get());
    pass->setClearFlags(Display::CLEAR_ALL);
    pass->setClearColor(quarn::graphics::Color(0, 0, 1, 1));
    quarn::render::RendererRefPtr renderer = new quarn::render::Renderer;
    renderer->addPass(pass.get());
    renderer->renderScene(scene.get(), camera.get());

    // Half-width 0.5 in clip space: 16 pixels; the diamond's tips reach
    // 16 * sqrt(2), about 22.6 pixels, from the centre along the axes.
    const int c = SIZE / 2;
    // Red is 255 * 128 / 255 = 128; the blue behind shows through with the remaining 127.
    const std::array<int, 3> sprite = {128, 0, 127};
    expectColor(c, c, sprite, "centre");
    // 20 pixels out lies beyond the unturned edge at 16 but inside the tip at 22.6, so only a
    // turned sprite covers it.
    expectColor(c + 20, c, sprite, "tip of the diamond beyond the unturned square");
    // The diamond's edge is where the two distances add up to 22.6. Here 13 + 13 = 26 is outside,
    // although 13 is within the unturned square's 16.
    expectColor(c + 13, c + 13, {0, 0, 255}, "corner of the unturned square, outside the diamond");
    expectColor(2, 2, {0, 0, 255}, "background");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The display's state cache keeps the states applied last; back to the
    // defaults, so the sprite's program and texture go before the display.
    display->renderStateCache().getDefaultStates().apply(0, nullptr);
    // Holders go before what they hold: the renderer has the pass, the pass the scene, and the
    // scene the crowd. Clearing the crowd pointer first would not free it.
    renderer = nullptr;
    pass = nullptr;
    scene = nullptr;
    crowd = nullptr;
    texture = nullptr;
    Display::setInstance(nullptr);
}

} // namespace
} // namespace quarn::visuals::test
