#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/modules/fx/blurrenderpass.h"
#include "quarn/modules/fx/motionblurpass.h"
#include "quarn/modules/fx/outlinerenderpass.h"
#include "quarn/modules/fx/particleoverdrawrenderpass.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/primitivegeometry.h"
#include "quarn/objects/submesh.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/visuals/quadspritecrowd.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/objects/box.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderer.h"

namespace quarn::fx {
namespace {

using quarn::graphics::Color;
using quarn::graphics::Display;
using quarn::math::Vector;
using Pixel = std::array<int, 4>;

// A 64 x 64 window with the Cg back end, an empty scene with a camera and a
// renderer that the tests give their passes.
class EffectsGLTest : public ::testing::Test
{
protected:
    static constexpr int SIZE = 64;

    void SetUp() override
    {
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
        m_display = quarn::opengl::x11::createX11OpenGLDisplay();
        quarn::graphics::DisplayMode mode(SIZE, SIZE, quarn::graphics::PixelFormat::RGBA8888);
        mode.depthBits = 24;
        m_display->open(mode);
        ASSERT_TRUE(m_display->isOpen());
        m_display->setViewport(quarn::graphics::Viewport(0, 0, SIZE, SIZE));
        m_scene = new quarn::objects::Node;
        m_camera = new quarn::objects::Camera;
        m_camera->setWidth(1);
        m_camera->setHeight(1);
        m_scene->addChild(m_camera.get());
        m_renderer = new quarn::render::Renderer;
    }

    void TearDown() override
    {
        m_renderer = nullptr;
        m_scene = nullptr;
        m_camera = nullptr;
        // The state cache may hold the last reference to a pass's texture:
        // let it go while the display can still take the texture's leave.
        m_display->renderStateCache().invalidate();
        Display::setInstance(nullptr);
    }

    // An unlit box of one colour at the position.
    quarn::objects::Node* addBox(const Vector& position, const Color& color, float size = 2.0f)
    {
        quarn::core::RefPtr<quarn::objects::Box> visual = new quarn::objects::Box(size);
        quarn::graphics::ShaderRefPtr unlit = new quarn::graphics::Shader;
        unlit->getOrCreateLightState()->setEnabled(false);
        unlit->getOrCreateMaterialState()->setVertexColor(color);
        visual->setMaterial(unlit.get());
        auto* box = new quarn::objects::Node(visual.get());
        box->setTranslation(position);
        m_scene->addChild(box);
        return box;
    }

    // A pass that clears to the colour and draws the scene.
    quarn::render::RenderPassRefPtr scenePass(const Color& clear)
    {
        quarn::render::RenderPassRefPtr pass = new quarn::render::RenderPass;
        pass->setClearFlags(Display::CLEAR_FRAME_BUFFER | Display::CLEAR_DEPTH_BUFFER);
        pass->setClearColor(clear);
        return pass;
    }

    void renderFrame() { m_renderer->renderScene(m_scene.get(), m_camera.get()); }

    static std::vector<Pixel> row(int y)
    {
        glFinish();
        std::vector<unsigned char> bytes(SIZE * 4);
        glReadPixels(0, y, SIZE, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<Pixel> pixels(SIZE);
        for (int x = 0; x < SIZE; ++x)
            for (int c = 0; c < 4; ++c)
                pixels[x][c] = bytes[x * 4 + c];
        return pixels;
    }

    Display* m_display = nullptr;
    quarn::objects::NodeRefPtr m_scene;
    quarn::objects::CameraRefPtr m_camera;
    quarn::render::RendererRefPtr m_renderer;
};

// A texture black on its left half and white on its right half, blurred
// onto the window: the edge becomes a ramp a few texels wide.
TEST_F(EffectsGLTest, ABlurredEdgeBecomesARamp)
{
    quarn::graphics::TextureRenderTargetRefPtr source(
        quarn::graphics::TextureRenderTarget::createColorTextureRenderTarget(SIZE, SIZE));
    ASSERT_TRUE(source);
    source->bind();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(SIZE / 2, 0, SIZE / 2, SIZE);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    source->unbind();

    BlurRenderPassRefPtr blur = new BlurRenderPass;
    blur->setTexture(source->getColorTexture());
    blur->setKernelSize(7);
    blur->setSwizzleOperator("rgb");
    m_renderer->addPass(blur.get());
    renderFrame();
    ASSERT_EQ(blur->getPasses().size(), 2u);

    const std::vector<Pixel> pixels = row(SIZE / 2);
    EXPECT_NEAR(pixels[2][0], 0, 3);
    EXPECT_NEAR(pixels[SIZE - 3][0], 255, 3);
    // Two texels either side of the edge are neither black nor white, and
    // the ramp rises without a step.
    for (int x = SIZE / 2 - 2; x <= SIZE / 2 + 1; ++x) {
        EXPECT_GT(pixels[x][0], 20) << x;
        EXPECT_LT(pixels[x][0], 235) << x;
    }
    for (int x = 1; x < SIZE; ++x)
        EXPECT_GE(pixels[x][0] + 2, pixels[x - 1][0]) << x;
    EXPECT_NEAR(pixels[SIZE / 2][0] + pixels[SIZE / 2 - 1][0], 255, 12) << "symmetric about the edge";
    EXPECT_EQ(pixels[SIZE / 2][0], pixels[SIZE / 2][1]);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The columns of the middle row where a frame of the scene alone is bright.
std::vector<bool> brightColumns(const std::vector<Pixel>& pixels)
{
    std::vector<bool> bright(pixels.size());
    for (std::size_t x = 0; x < pixels.size(); ++x)
        bright[x] = pixels[x][0] > 200;
    return bright;
}

// A box jumps from the left to the right between two frames: the motion
// blur draws the stored earlier frame over the new one, so a ghost stays
// where the box was and the background stays black.
TEST_F(EffectsGLTest, AMovingBoxLeavesATrail)
{
    quarn::objects::Node* box = addBox(Vector(-1.2f, 0.6f, -6, 1), Color(1, 1, 1, 1), 1.0f);
    m_renderer->addPass(scenePass(Color(0, 0, 0, 1)).get());
    const int middle = SIZE / 2 + 5; // through the box, which sits above the centre
    renderFrame();
    const std::vector<bool> left = brightColumns(row(middle));
    box->setTranslation(Vector(1.2f, 0.6f, -6, 1));
    renderFrame();
    const std::vector<bool> right = brightColumns(row(middle));
    ASSERT_EQ(std::count(left.begin(), left.end(), true) > 2, true);

    MotionBlurPassRefPtr blur = new MotionBlurPass;
    blur->setBufferCount(1);
    blur->setAlpha(0.5f);
    blur->setFeedback(false);
    m_renderer->addPass(blur.get());
    box->setTranslation(Vector(-1.2f, 0.6f, -6, 1));
    renderFrame();
    box->setTranslation(Vector(1.2f, 0.6f, -6, 1));
    renderFrame();
    const std::vector<Pixel> pixels = row(middle);
    int ghosts = 0;
    for (int x = 0; x < SIZE; ++x) {
        if (left[x] && !right[x]) {
            EXPECT_NEAR(pixels[x][0], 128, 24) << "the ghost at " << x;
            ++ghosts;
        } else if (right[x]) {
            EXPECT_NEAR(pixels[x][0], 128, 24) << "the box under the stored frame at " << x;
        } else if (x > 0 && x < SIZE - 1 && !left[x - 1] && !left[x + 1] && !right[x - 1] && !right[x + 1]) {
            EXPECT_LE(pixels[x][0], 10) << "the background at " << x;
        }
    }
    EXPECT_GT(ghosts, 2);
    // Mirrored upside down, the ghost would sit below the centre instead.
    const std::vector<Pixel> below = row(SIZE / 2 - 5);
    for (int x = 0; x < SIZE; ++x) {
        if (left[x] && !right[x]) {
            EXPECT_LE(below[x][0], 10) << x;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A white box on blue: the outline pass draws a black line along its edge.
TEST_F(EffectsGLTest, OutlinesAreDrawnAroundABox)
{
    addBox(Vector(0, 0, -6, 1), Color(1, 1, 1, 1));
    m_renderer->addPass(scenePass(Color(0, 0, 1, 1)).get());
    renderFrame();
    const std::vector<Pixel> plain = row(SIZE / 2);
    int edge = 0; // the first column of the box
    while (edge < SIZE && plain[edge][0] < 128)
        ++edge;
    ASSERT_GT(edge, 2);
    ASSERT_LT(edge, SIZE / 2);
    EXPECT_EQ(plain[edge - 2][2], 255) << "blue beside the box without outlines";

    OutlineRenderPassRefPtr outline = new OutlineRenderPass;
    m_renderer->addPass(outline.get());
    renderFrame();
    const std::vector<Pixel> outlined = row(SIZE / 2);
    EXPECT_LT(outlined[edge - 1][2], 128) << "the line covers the blue just outside the edge";
    EXPECT_EQ(outlined[SIZE / 2][0], 255) << "the middle of the box stays white";
    EXPECT_EQ(outlined[2][2], 255) << "the background far away stays blue";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Sprites as the overdraw programs read them: per corner the centre, the
// size and angle in the first texture set and the corner in the second. A
// quad sprite crowd that draws, bounds and picks these corners as a plain
// visual does, so the pass finds it by its class and the pixels show only
// what the pass's programs make of them.
class SpriteQuads : public quarn::visuals::QuadSpriteCrowd
{
public:
    explicit SpriteQuads(std::vector<Vector> centres) : m_centres(std::move(centres)) {}
    void updateCrowd() override {}
    void addToRenderQueue(quarn::render::RenderRequest& request) override
    {
        quarn::objects::Visual::addToRenderQueue(request);
    }
    float boundingSphereRadius() override { return quarn::objects::Visual::boundingSphereRadius(); }
    Vector boundingSphereCenter() override { return quarn::objects::Visual::boundingSphereCenter(); }
    void getExtent(Vector& minimum, Vector& maximum) override
    {
        quarn::objects::Visual::getExtent(minimum, maximum);
    }
    const quarn::scene::IntersectionList& intersect(const quarn::math::Ray& ray,
                                                            quarn::objects::Node* node) override
    {
        return quarn::objects::Visual::intersect(ray, node);
    }
    void updateMesh() override
    {
        quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(quarn::objects::primitive::USAGE);
        buffer->setFormatFlags(quarn::graphics::VertexFormat::VF_POSITION |
                               quarn::graphics::VertexFormat::textureCountFlags(2));
        const auto count = static_cast<std::uint32_t>(m_centres.size() * 4);
        buffer->setCount(count);
        std::vector<std::uint32_t> indices;
        {
            quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
            auto* out = reinterpret_cast<float*>(lock.data());
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (std::size_t i = 0; i < m_centres.size(); ++i) {
                for (const auto& corner : corners) {
                    const float vertex[7] = {m_centres[i].x, m_centres[i].y, m_centres[i].z, 4.0f, 0.0f,
                                             corner[0], corner[1]};
                    out = std::copy(std::begin(vertex), std::end(vertex), out);
                }
                const auto base = static_cast<std::uint32_t>(i * 4);
                for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                    indices.push_back(base + k);
            }
        }
        clearSubMeshes();
        quarn::objects::SubMesh* quads = createSubMesh(nullptr, quarn::objects::primitive::USAGE);
        quarn::objects::primitive::fillIndices(quads->getIndexBuffer(), indices, count,
                                               quarn::graphics::PrimitiveTypeContainer::TRIANGLE_LIST);
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new SpriteQuads(*this); }

private:
    std::vector<Vector> m_centres;
};

// Two sprites overlapping in the middle, compiled through the overdraw
// pass: each adds 5 % of its white texture, so the overlap is twice as
// bright as a single sprite and the rest stays black.
TEST_F(EffectsGLTest, OverlappingSpritesAddUpTheirOverdraw)
{
    if (!quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::fx::SpriteQuads"))
        quarn::reflect::Reflector<SpriteQuads>("quarn::fx::SpriteQuads").base<quarn::visuals::QuadSpriteCrowd>();

    quarn::graphics::TextureRenderTargetRefPtr white(
        quarn::graphics::TextureRenderTarget::createColorTextureRenderTarget(8, 8));
    ASSERT_TRUE(white);
    white->bind();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    white->unbind();
    m_scene->addChild(new quarn::objects::Node(new SpriteQuads({Vector(-0.3f, 0, -5, 1), Vector(0.3f, 0, -5, 1)})));
    // Not a sprite crowd: the overdraw pass leaves it out.
    addBox(Vector(0, 0, -5, 1), Color(1, 1, 1, 1), 0.5f);

    quarn::core::RefPtr<quarn::render::passes::ParticleOverdrawRenderPass> pass =
        new quarn::render::passes::ParticleOverdrawRenderPass(m_camera.get(), m_scene.get());
    pass->setTexture(white->getColorTexture());
    pass->setClearFlags(Display::CLEAR_FRAME_BUFFER | Display::CLEAR_DEPTH_BUFFER);
    pass->setClearColor(Color(0, 0, 0, 1));
    quarn::render::MultiPassRenderer renderer;
    renderer.addPass(pass.get());
    renderer.execute(*m_display);

    const std::vector<Pixel> pixels = row(SIZE / 2);
    EXPECT_NEAR(pixels[SIZE / 2][0], 26, 4) << "two sprites over the middle";
    EXPECT_NEAR(pixels[1][0], 0, 1) << "none at the side";
    int singles = 0;
    for (const Pixel& pixel : pixels)
        singles += std::abs(pixel[0] - 13) <= 3;
    EXPECT_GT(singles, 2) << "one sprite alone on either side of the overlap";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    renderer.removeAllPasses();
}

} // namespace
} // namespace quarn::fx
