/*
 * Runs the shadow material against a real OpenGL context. The first test compiles its Cg programs
 * and checks the order of their uniforms. The second renders a small scene in two passes, first
 * the depth map from the light and then the picture from the camera, and reads single pixels back.
 * The material samples the map the first pass fills, so target, map, material and pass order
 * depend on each other.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/modules/cg/cgshaderprogram.h"
#include "quarn/modules/fx/shadows/shadowmaterial.h"
#include "quarn/modules/fx/shadows/shadowmaprenderpass.h"
#include "quarn/modules/fx/shadows/shadowmatrixuniform.h"
#include "quarn/objects/box.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderer.h"
#include "tests/quarn/opengl/gltestdisplay.h"

namespace quarn::fx::shadows {
namespace {

class ShadowMaterialTest : public quarn::opengl::test::GLDisplayTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, so the module is registered once its setup is done.
        GLDisplayTest::SetUp();
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
    }
};

TEST_F(ShadowMaterialTest, CgProgramsCompileAndTheUniformsComeInOrder)
{
    quarn::objects::LightRefPtr light(new quarn::objects::Light);
    light->setTranslationXYZ(0.0f, 10.0f, 0.0f);
    ShadowMaterialRefPtr material(new ShadowMaterial(nullptr, light.get()));
    quarn::graphics::Shader* shader = material->shader();
    ASSERT_TRUE(shader);
    quarn::graphics::ShaderProgramState* programs = shader->getShaderProgramState();
    // The checks that later lines dereference are ASSERTs, which end the test instead of running
    // on into a null pointer.
    ASSERT_TRUE(programs);
    ASSERT_TRUE(dynamic_cast<quarn::cg::CgShaderProgram*>(programs->getVertexProgram().get()));
    ASSERT_TRUE(dynamic_cast<quarn::cg::CgShaderProgram*>(programs->getFragmentProgram().get()));
    const auto& uniforms = programs->getVertexUniforms();
    ASSERT_EQ(uniforms.size(), 3u);
    EXPECT_EQ(uniforms[0]->getName(), "modelViewProjectionMatrix");
    EXPECT_EQ(uniforms[1]->getName(), "modelViewMatrix");
    EXPECT_EQ(uniforms[2]->getName(), "shadowMatrix");
    EXPECT_EQ(shader->getTextureState()->textureUnit(0).getSettings().compareMode, 1);

    std::unique_ptr<quarn::graphics::ShaderProgramCompilation> compilation(
        programs->getVertexProgram()->createCompilation());
    // The vertex program takes all three uniforms and the fragment program none, so the shadow
    // matrix enters through the vertex stage.
    compilation->setProgram(programs->getVertexProgram().get(), uniforms);
    compilation->setProgram(programs->getFragmentProgram().get(), {});
    EXPECT_NO_THROW(compilation->bind(nullptr));
    compilation->unbind();
}

int redAt(int x, int y)
{
    // Waits until the drawing is done. The pixel is then read from the lower left corner of the
    // window, as OpenGL counts rows upwards, and its red byte comes back as 0 to 255.
    glFinish();
    std::array<unsigned char, 4> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel[0];
}

// A wall at z = -20 that receives through a ShadowMaterial, a white box at
// z = -10 that casts, and a spot light at x = 6 beside the camera: the
// box's shadow falls on the wall left of it (x -8 to -4), where the wall
// reads 0; elsewhere it reads 1.
TEST(ShadowMaterialGLTest, TheCastersShadowReadsZeroAndTheLitWallOne)
{
    constexpr int SIZE = 64;
    using quarn::graphics::Display;
    using quarn::math::Vector;
    using quarn::objects::Node;
    Display* display = quarn::opengl::x11::createX11OpenGLDisplay();
    quarn::graphics::DisplayMode mode(SIZE, SIZE, quarn::graphics::PixelFormat::RGBA8888);
    // The main pass needs depth, as the caster has to cover the wall behind it.
    mode.depthBits = 24;
    display->open(mode);
    ASSERT_TRUE(display->isOpen());
    display->setViewport(quarn::graphics::Viewport(0, 0, SIZE, SIZE));
    quarn::io::ModuleRegistry::instanceMutable().registerCgModule();

    quarn::objects::NodeRefPtr scene = new Node;
    quarn::objects::LightRefPtr light = new quarn::objects::Light;
    light->setType(quarn::objects::Light::SPOT);
    light->setCutOff(0.9f);
    light->setTranslation(Vector(6, 0, 0, 1));
    scene->addChild(light.get());

    ShadowMapRenderPassRefPtr shadowPass = new ShadowMapRenderPass;
    quarn::graphics::TextureRenderTargetRefPtr target(
        quarn::graphics::TextureRenderTarget::createDepthTextureRenderTarget(256, 256, 24));
    ASSERT_TRUE(target);
    // The target must be set before the map is asked for: a pass that still draws to the frame
    // buffer has no shadow map, and the wall's material is built with that pointer.
    shadowPass->setRenderTarget(target.get());
    shadowPass->setScene(scene.get());
    shadowPass->setLight(light.get());
    ASSERT_TRUE(shadowPass->getShadowMap());

    quarn::core::RefPtr<quarn::objects::Box> wallVisual = new quarn::objects::Box(100.0f, 100.0f, 1.0f);
    wallVisual->setMaterial(new ShadowMaterial(shadowPass->getShadowMap(), light.get()));
    // A plain pointer, so after addChild it is the scene that keeps the node; the caster below is
    // handled alike.
    auto* wall = new Node(wallVisual.get());
    wall->setTranslation(Vector(0, 0, -20, 1));
    scene->addChild(wall);
    quarn::graphics::ShaderRefPtr unlit = new quarn::graphics::Shader;
    // Without lighting the box shows its plain white, whatever the spot light does.
    unlit->getOrCreateLightState()->setEnabled(false);
    quarn::core::RefPtr<quarn::objects::Box> casterVisual = new quarn::objects::Box(2.0f, 8.0f, 2.0f);
    casterVisual->setMaterial(unlit.get());
    auto* caster = new Node(casterVisual.get());
    caster->setTranslation(Vector(0, 0, -10, 1));
    caster->setShadowMode(Node::SHADOW_CASTER);
    scene->addChild(caster);
    quarn::objects::CameraRefPtr camera = new quarn::objects::Camera;
    // This is a right angle, so with equal width and height the view at distance d reaches from -d
    // to d in both directions. At the wall, 20 away, the 64 pixels cover x from -20 to 20.
    camera->setFov(1.5707964f);
    camera->setWidth(1);
    camera->setHeight(1);
    scene->addChild(camera.get());

    quarn::core::RefPtr<quarn::render::passes::DefaultRenderPass> mainPass =
        new quarn::render::passes::DefaultRenderPass(camera.get(), scene.get());
    mainPass->setClearFlags(Display::CLEAR_ALL);
    // The background has no red. A reading of 255 therefore comes from drawn geometry, and the lit
    // pixels prove that the wall is there at all.
    mainPass->setClearColor(quarn::graphics::Color(0, 0, 1, 1));
    quarn::render::RendererRefPtr renderer = new quarn::render::Renderer;
    // The order matters: the shadow pass has to fill the map before the main pass samples it.
    renderer->addPass(shadowPass.get());
    renderer->addPass(mainPass.get());
    renderer->renderScene(scene.get(), camera.get());

    // Pixel centres map to the wall as (x + 0.5 - 32) / 32 * 20. Pixel 22 lands near -5.9, inside
    // the shadow from -8 to -4, while 48 lands near 10.3 and 8 near -14.7, on either side of it.
    EXPECT_NEAR(redAt(22, SIZE / 2), 0, 3) << "in the shadow";
    EXPECT_NEAR(redAt(48, SIZE / 2), 255, 3) << "lit";
    EXPECT_NEAR(redAt(8, SIZE / 2), 255, 3) << "lit, beyond the shadow";
    EXPECT_NEAR(redAt(SIZE / 2, SIZE / 2), 255, 3) << "the caster";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The holders of textures, targets and programs are let go before the display instance is
    // cleared, since OpenGL objects can only be freed while their context lives.
    renderer = nullptr;
    mainPass = nullptr;
    shadowPass = nullptr;
    target = nullptr;
    scene = nullptr;
    wallVisual = nullptr;
    casterVisual = nullptr;
    unlit = nullptr;
    Display::setInstance(nullptr);
}

} // namespace
} // namespace quarn::fx::shadows
