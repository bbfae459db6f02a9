/*
 * Renders small scenes through several kinds of render pass on a recording display and checks what
 * was drawn, in which order and with which matrices. The fixture adds a Renderer to the display,
 * scene and camera of PassFixture; a test then adds nodes and a pass, renders frames and reads
 * drawn(), which adds up over the frames of a test. Several tests run the same pass again through
 * a MultiPassRenderer or compile it, as the immediate and the compiled path have to agree. Where a
 * pass brings its own camera, projection or lights, the matrix stacks or light units are checked
 * afterwards, since they must be handed back.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/passes/orthogonalrenderpass.h"
#include "quarn/render/passes/singlematerialrenderpass.h"
#include "quarn/render/quadrenderpass.h"
#include "quarn/render/renderer.h"
#include "quarn/render/separaterenderpass.h"
#include "quarn/render/singlematerialrenderqueue.h"
#include "tests/quarn/render/passfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::render::test {
namespace {

using quarn::graphics::Display;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;
using passes::DefaultRenderPass;
using passes::OrthogonalRenderPass;
using passes::SingleMaterialRenderPass;

class PassesTest : public PassFixture
{
protected:
    void SetUp() override
    {
        // The base fixture installs the display first, so the renderer is created while a current
        // display exists.
        PassFixture::SetUp();
        m_renderer = new Renderer;
    }
    void TearDown() override
    {
        // The renderer lets go of its passes before the base fixture destroys the display.
        m_renderer = nullptr;
        PassFixture::TearDown();
    }
    void renderFrame() { m_renderer->renderScene(m_scene.get(), m_camera.get()); }
    // Compiles the pass alone into an empty list and keeps only the types, so that a test can
    // compare the command sequence without its payload.
    std::vector<backend::CommandType> compiledTypes(RenderPass& pass)
    {
        backend::CommandList commands;
        pass.compile(commands);
        std::vector<backend::CommandType> types;
        for (const auto& c : commands)
            types.push_back(c.type);
        return types;
    }

    RendererRefPtr m_renderer;
};

TEST_F(PassesTest, VisibleNodesAreSortedByTheirDistanceFromTheNearPlane)
{
    // With the camera at z = 2 the depths are 22, 7 and 42. The nodes are added in an order that
    // matches neither sort mode, so an unsorted queue fails both frames.
    addNode("middle", Vector(0, 0, -20, 1));
    addNode("near", Vector(3, 0, -5, 1));
    addNode("far", Vector(0, -4, -40, 1));
    m_camera->setTranslation(Vector(0, 0, 2, 1)); // the view matrix takes part
    RenderPassRefPtr pass = new RenderPass;
    m_renderer->addPass(pass.get());
    pass->renderQueue().sortMode = RenderQueue::SORT_NEAR_TO_FAR;
    renderFrame();
    // The mode is changed between two frames of the same pass, so it has to be read anew for each
    // sort. The expected list holds both frames one after the other.
    pass->renderQueue().sortMode = RenderQueue::SORT_FAR_TO_NEAR;
    renderFrame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"near", "middle", "far", "far", "middle", "near"}));
}

TEST_F(PassesTest, ADefaultPassDrawsItsOwnSceneNotTheRenderersResult)
{
    addNode("outer", Vector(0, 0, -10, 1));
    NodeRefPtr other = new Node;
    // The two nodes lie on opposite sides of a camera at the origin, so each viewing direction
    // sees exactly one: z = -10 for the unturned camera, z = 10 after half a turn about the y
    // axis.
    addNode("inner", Vector(0, 0, -10, 1), other.get());
    addNode("culled", Vector(0, 0, 10, 1), other.get());
    quarn::core::RefPtr<DefaultRenderPass> pass = new DefaultRenderPass;
    m_renderer->addPass(pass.get());

    // The pass has no scene yet. It must not fall back to the renderer's scene, where "outer" is
    // in full view.
    renderFrame();
    EXPECT_TRUE(drawn().empty()) << "no scene, nothing drawn";

    pass->setScene(other.get());
    renderFrame(); // the renderer's camera
    quarn::objects::CameraRefPtr turned = new quarn::objects::Camera;
    turned->setRotationAxisAngle(Vector(0, 1, 0, 0), 3.14159265f);
    pass->setCamera(turned.get());
    renderFrame(); // its own camera, looking the other way
    EXPECT_EQ(drawn(), (std::vector<std::string>{"inner", "culled"}));
}

// Notes the model-view matrix each of its draws is queued with.
class ModelViewVisual : public RecordedVisual
{
public:
    using RecordedVisual::RecordedVisual;
    // The request only points to its matrix, so the value is copied here, while the pointer is
    // known to be good. The base call then queues the visual as usual.
    void addToRenderQueue(RenderRequest& request) override
    {
        seen.push_back(*request.modelViewMatrix);
        RecordedVisual::addToRenderQueue(request);
    }
    std::vector<quarn::math::Matrix> seen;
};

TEST_F(PassesTest, ADefaultPassDrawsFromItsOwnCameraInBothModes)
{
    NodeRefPtr other = new Node;
    quarn::core::RefPtr<ModelViewVisual> visual = new ModelViewVisual(*m_display, "ahead");
    auto* node = new Node(visual.get());
    node->setTranslation(Vector(0, 0, -10, 1));
    other->addChild(node);
    // With this camera at z = 5 the view adds -5 to the node's z of -10, which gives the -15
    // expected below. The renderer's camera, turned half round at the origin, would give +10 and a
    // first matrix element of -1 instead.
    quarn::objects::CameraRefPtr own = new quarn::objects::Camera;
    own->setTranslation(Vector(0, 0, 5, 1));
    // The renderer's camera looks the other way: it would see nothing.
    m_camera->setRotationAxisAngle(Vector(0, 1, 0, 0), 3.14159265f);
    quarn::core::RefPtr<DefaultRenderPass> pass = new DefaultRenderPass(own.get(), other.get());
    m_renderer->addPass(pass.get());
    renderFrame();
    // The same pass runs a second time as compiled commands, with no renderer camera at hand at
    // all.
    MultiPassRenderer compiled;
    compiled.addPass(pass.get());
    compiled.execute(*m_display);

    // One matrix from the immediate frame and one from the compiled run; the loop below holds both
    // to the same values.
    ASSERT_EQ(visual->seen.size(), 2u);
    for (const quarn::math::Matrix& modelView : visual->seen) {
        EXPECT_NEAR(modelView(0, 3), 0.0f, 1e-4f);
        EXPECT_NEAR(modelView(2, 3), -15.0f, 1e-4f) << "the node 15 units in front of the pass's camera";
        EXPECT_NEAR(modelView(0, 0), 1.0f, 1e-4f) << "not turned by the renderer's camera";
    }
    // A depth of 1 is the base matrix alone: whatever the two runs pushed has been popped again.
    EXPECT_EQ(m_display->stackDepth(Display::MATRIX_MODELVIEW), 1u);
}

TEST_F(PassesTest, ASingleMaterialPassDrawsEverythingWithItsGlobalShaderAlsoCompiled)
{
    addNode("a", Vector(0, 0, -10, 1));
    addNode("b", Vector(1, 0, -10, 1));
    quarn::core::RefPtr<SingleMaterialRenderPass> pass = new SingleMaterialRenderPass;
    pass->setScene(m_scene.get());
    pass->setCamera(m_camera.get());
    // The pass has to bring the special queue along itself, before any frame or compile has
    // touched it.
    EXPECT_NE(dynamic_cast<SingleMaterialRenderQueue*>(&pass->renderQueue()), nullptr);
    quarn::graphics::ShaderRefPtr global = new quarn::graphics::Shader;
    pass->setGlobalShader(global.get());
    m_renderer->addPass(pass.get());
    renderFrame();
    EXPECT_EQ(drawn().size(), 2u);

    backend::CommandList commands;
    pass->compile(commands);
    // The last command carries the queue to draw. The cast gives null for a null pointer as well
    // as for another queue type, so the assertion also guards the dereference after it.
    RenderQueue* compiled = commands[commands.size() - 1].queue();
    ASSERT_NE(dynamic_cast<SingleMaterialRenderQueue*>(compiled), nullptr);
    EXPECT_EQ(compiled->getGlobalShader(), global.get());
}

TEST_F(PassesTest, ASeparatePassGivesTheOuterLightsBack)
{
    // The number of light units in use is static and outlives a test. Units left on by an earlier
    // one would add switch-off records to the counts below.
    Renderer::setupLights({});
    quarn::objects::Light* outer = addLight("outer");
    NodeRefPtr separate = new Node;
    // Two lights inside against one outside: the inner scene takes unit 1, which the outer scene
    // does not fill, so giving the lights back includes switching that unit off.
    for (const char* name : {"s1", "s2"}) {
        auto* light = new quarn::objects::Light;
        light->setName(name);
        separate->addChild(light);
    }
    addNode("far", Vector(0, 0, -10, 1), separate.get());
    quarn::core::RefPtr<SeparateRenderPass> pass = new SeparateRenderPass;
    m_renderer->addPass(pass.get());

    // Forgets the records made so far, so that the single entry below can only be the outer light
    // loaded by this frame.
    m_display->lights.clear();
    renderFrame();
    EXPECT_EQ(m_display->lights.size(), 1u) << "without scene it leaves the lights alone";

    pass->setScene(separate.get());
    // The inner renderer gets a pass of its own, so it has no need to add a default one with a
    // warning.
    pass->getRenderer()->addPass(new RenderPass);
    m_display->lights.clear();
    renderFrame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"far"}));
    // Guards the index size() - 2 below, which would wrap round on a shorter list.
    ASSERT_GE(m_display->lights.size(), 2u);
    const auto& last = m_display->lights;
    // The last two records are the handing back: unit 0 holds the outer light again, and unit 1,
    // last used by the second inner light, gets null.
    EXPECT_EQ(last[last.size() - 2].light, outer);
    EXPECT_EQ(last[last.size() - 1].index, 1u);
    EXPECT_EQ(last[last.size() - 1].light, nullptr);
    EXPECT_EQ(m_display->stackDepth(Display::MATRIX_PROJECTION), 1u);
    EXPECT_EQ(m_display->stackDepth(Display::MATRIX_MODELVIEW), 1u);
}

TEST_F(PassesTest, ACompiledSeparatePassContributesItsRenderersPassesOnly)
{
    quarn::core::RefPtr<SeparateRenderPass> pass = new SeparateRenderPass;
    pass->setClearFlags(Display::CLEAR_ALL);
    auto* inner = new DefaultRenderPass(m_camera.get(), m_scene.get());
    RenderPassRefPtr disabled = new RenderPass;
    disabled->setEnabled(false);
    pass->getRenderer()->addPass(inner);
    pass->getRenderer()->addPass(disabled.get());
    using namespace backend;
    EXPECT_EQ(compiledTypes(*pass), (std::vector<CommandType>{SWITCH_TARGET, VIEWPORT, CLEAR_TARGET, CULL, VIEWPORT,
                                                               DRAW, SWITCH_TARGET, VIEWPORT, CLEAR_TARGET}));

    // The inner renderer's dump is indented by two blanks after each line break, the final one
    // included, so the text ends in a line of just two blanks. The default pass is listed under
    // its base name.
    std::ostringstream out;
    pass->dump(out);
    EXPECT_EQ(out.str(), "SeparateRenderPass\n  Render passes (2):\n  - RenderPass\n  - RenderPass (disabled)\n  \n");
}

TEST_F(PassesTest, AnOrthogonalPassDrawsWithoutCulling)
{
    quarn::core::RefPtr<OrthogonalRenderPass> pass = new OrthogonalRenderPass;
    NodeRefPtr overlay = new Node;
    // The fixture's camera sits at the origin and looks along -z, so it would cull a node at z =
    // 500. That the node is drawn shows that no frustum is applied.
    addNode("behind", Vector(0, 0, 500, 1), overlay.get());
    // Leaving out the culling must not leave out the other conditions: a hidden node and a node
    // without a visual still draw nothing.
    addNode("hidden", Vector(0, 0, 0, 1), overlay.get())->setHidden(true);
    overlay->addChild(new Node);
    pass->setScene(overlay.get());
    m_renderer->addPass(pass.get());
    renderFrame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"behind"}));
    EXPECT_EQ(m_display->stackDepth(Display::MATRIX_PROJECTION), 1u);

    MultiPassRenderer compiled;
    compiled.addPass(pass.get());
    compiled.execute(*m_display);
    // The compiled run adds one more entry to the immediate one, so two equal names mean one draw
    // in each mode.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"behind", "behind"}));
}

TEST_F(PassesTest, AQuadPassWithoutTextureTargetsLogsOnceAndDrawsNothing)
{
    // The display's textureTargets flag is still false here, so the pass cannot get a texture
    // target to read from.
    quarn::test::LogCapture log;
    quarn::core::RefPtr<QuadRenderPass> pass = new QuadRenderPass;
    EXPECT_EQ(pass->getInputRenderTarget(), nullptr);
    m_renderer->addPass(pass.get());
    renderFrame();
    renderFrame();
    EXPECT_TRUE(drawn().empty());
    using namespace backend;
    EXPECT_EQ(compiledTypes(*pass), (std::vector<CommandType>{SWITCH_TARGET, VIEWPORT, CLEAR_TARGET}));
    // A resolution has to be accepted without an input too. Two frames, one compile and this call
    // together may leave only one message.
    pass->setResolution(64, 64);
    EXPECT_EQ(log.count("has no input and draws nothing"), 1u);
}

TEST_F(PassesTest, AQuadPassSamplesItsInputTargetInBothModes)
{
    // Set before the pass is made, so that it gets a MemoryTextureTarget at whatever moment it
    // asks the display for its input.
    m_display->textureTargets = true;
    quarn::core::RefPtr<QuadRenderPass> pass = new QuadRenderPass;
    quarn::graphics::TextureRenderTarget* input = pass->getInputRenderTarget();
    ASSERT_NE(input, nullptr);
    pass->setResolution(256, 128);
    EXPECT_EQ(input->getColorTexture(), pass->getInputTexture());
    EXPECT_EQ(input->getDepthTexture(), pass->getDepthTexture());
    EXPECT_EQ(input->getTextures().size(), 2u) << "the colour and the depth texture, attached once";
    for (const quarn::graphics::Texture* texture : {input->getColorTexture(), input->getDepthTexture()}) {
        EXPECT_EQ(texture->getPixelBuffer()->getWidth(), 256u);
        EXPECT_EQ(texture->getPixelBuffer()->getHeight(), 128u);
    }
    // A new format must keep the size set before, here the width of 256, and leave the depth
    // texture attached to the target.
    pass->setPixelFormat(quarn::graphics::PixelFormat::RGBA8888);
    EXPECT_EQ(pass->getPixelFormat(), quarn::graphics::PixelFormat::RGBA8888);
    EXPECT_EQ(pass->getInputTexture()->getPixelBuffer()->getWidth(), 256u);
    EXPECT_EQ(input->getDepthTexture(), pass->getDepthTexture());

    m_renderer->addPass(pass.get());
    renderFrame();
    MultiPassRenderer compiled;
    compiled.addPass(pass.get());
    compiled.execute(*m_display);
    // PassDisplay names the buffers it creates "buffer", so each entry is the quad drawn once,
    // immediate and then compiled.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"buffer", "buffer"}));
    EXPECT_EQ(m_display->stackDepth(Display::MATRIX_PROJECTION), 1u);

    // The frame buffer has no textures to list, so nothing follows the outputs heading.
    pass->setRenderTarget(m_display->getFrameBuffer());
    std::ostringstream out;
    pass->dump(out);
    EXPECT_EQ(out.str(), "QuadRenderPass\nInputs:\n" + pass->getInputTexture()->toString() + "\nOutputs:\n");
}

} // namespace
} // namespace quarn::render::test
