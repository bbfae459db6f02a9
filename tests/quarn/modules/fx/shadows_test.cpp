/*
 * Tests both ways of drawing shadows, the depth map pass with its material uniform and the stencil
 * volume pass. The shadow map tests use the fixture's fake display and compare texture units,
 * matrices and light positions with values worked out in the test. The stencil tests swap the
 * table of OpenGL functions for one that writes each call into a list, cull a scene into a
 * renderer and then compare the list. Several tests also replace the global assertion handler, to
 * see what the code does when a failed check returns instead of throwing, and put it back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "quarn/core/assert.h"
#include "quarn/core/assertion.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/depthtexture.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/modules/fx/shadows/shadowcastervisitor.h"
#include "quarn/modules/fx/shadows/shadowmaprenderpass.h"
#include "quarn/modules/fx/shadows/shadowmaterial.h"
#include "quarn/modules/fx/shadows/shadowmatrixuniform.h"
#include "quarn/modules/fx/shadows/stencilglfunctions.h"
#include "quarn/modules/fx/shadows/stencilshadowpass.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/renderer.h"
#include "quarn/render/renderjob.h"
#include "quarn/scene/visibilityset.h"
#include "tests/quarn/render/passfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::fx {
namespace {

using quarn::graphics::TextureState;
using quarn::graphics::TextureUnit;
using quarn::math::Matrix;
using quarn::math::Vector;
using quarn::objects::Node;

class ShadowTest : public quarn::render::test::PassFixture
{
protected:
    quarn::core::RefPtr<TextureState> newTextureState()
    {
        // The display hands out a plain pointer; the reference pointer takes it over, so a test
        // needs no cleanup.
        return quarn::core::RefPtr<TextureState>(m_display->createTextureState());
    }
};

TEST_F(ShadowTest, OnlyCastersTakePart)
{
    struct Case
    {
        bool visual;
        Node::ShadowMode mode;
        bool hidden;
        bool casts;
    };
    // A node casts only if it has a visual. SHADOW_CASTER_HIDDEN then casts whether or not the
    // node is hidden, SHADOW_CASTER only while it is shown, and SHADOW_NONE does not cast.
    const Case cases[] = {
        {true, Node::SHADOW_CASTER_HIDDEN, true, true},  {true, Node::SHADOW_CASTER_HIDDEN, false, true},
        {true, Node::SHADOW_CASTER, false, true},        {true, Node::SHADOW_CASTER, true, false},
        {true, Node::SHADOW_NONE, false, false},         {false, Node::SHADOW_CASTER_HIDDEN, false, false},
        {false, Node::SHADOW_CASTER, false, false},
    };
    for (const Case& c : cases) {
        quarn::objects::NodeRefPtr node(
            c.visual ? new Node(new quarn::render::test::RecordedVisual(*m_display, "v")) : new Node);
        node->setShadowMode(c.mode);
        node->setHidden(c.hidden);
        SCOPED_TRACE(std::to_string(c.mode) + (c.hidden ? " hidden" : " shown") + (c.visual ? "" : " no visual"));
        EXPECT_EQ(isShadowCaster(*node), c.casts);

        quarn::scene::VisibilitySet set;
        quarn::core::RefPtr<ShadowCasterVisitor> visitor(new ShadowCasterVisitor(set));
        // The second argument picks the list: 1 files a caster as visible and 0 as invisible. A
        // node that casts no shadow must reach neither.
        visitor->visitNode(node.get(), 1);
        visitor->visitNode(node.get(), 0);
        EXPECT_EQ(set.visible().size(), c.casts ? 1u : 0u);
        EXPECT_EQ(set.invisible().size(), c.casts ? 1u : 0u);
    }
}

TEST_F(ShadowTest, FixedBiasIsThePolygonOffsetFactorAndSlopeTheUnits)
{
    ShadowMapRenderPassRefPtr pass(new ShadowMapRenderPass);
    EXPECT_EQ(pass->getName(), "shadowMapRenderPass");
    EXPECT_EQ(pass->getClearFlags(), unsigned(quarn::graphics::Display::CLEAR_DEPTH_BUFFER));
    quarn::graphics::Shader* shader = pass->getDepthShader();
    // Fetched once and read again after each setter, so the setters have to edit this very state
    // object and not put a new one in its place.
    quarn::graphics::DepthBufferState* depth = shader->getDepthBufferState();
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->getPolygonOffsetFactor(), 0.0f);
    EXPECT_EQ(depth->getPolygonOffsetUnits(), 0.0f);
    EXPECT_EQ(shader->getCullState()->getMode(), quarn::graphics::CullState::CULL_CW);
    EXPECT_FALSE(shader->getShaderProgramState()) << "casters keep their own programs by default";

    pass->setFixedDepthBias(2.0f);
    EXPECT_EQ(depth->getPolygonOffsetFactor(), 2.0f);
    EXPECT_EQ(depth->getPolygonOffsetUnits(), 0.0f);
    pass->setSlopeDepthBias(3.0f);
    EXPECT_EQ(depth->getPolygonOffsetFactor(), 2.0f);
    EXPECT_EQ(depth->getPolygonOffsetUnits(), 3.0f);

    // Ignoring programs means setting a program state that holds no vertex program, which
    // overrides those of the casters. Taking the state away again gives the casters their own
    // back.
    pass->setShaderProgramsIgnored(true);
    ASSERT_TRUE(shader->getShaderProgramState());
    EXPECT_FALSE(shader->getShaderProgramState()->getVertexProgram());
    pass->setShaderProgramsIgnored(false);
    EXPECT_FALSE(shader->getShaderProgramState());
}

TEST_F(ShadowTest, TextureUnitsSampleWithDepthComparison)
{
    quarn::core::RefPtr<TextureState> state = newTextureState();
    quarn::graphics::TextureRefPtr texture(new quarn::graphics::DepthTexture(24));
    ShadowMapRenderPass::setupTextureState(state.get(), 3, texture.get());
    // A null state has to be accepted and do nothing.
    ShadowMapRenderPass::setupTextureState(nullptr, 3, texture.get());
    const TextureUnit& unit = state->textureUnit(3);
    EXPECT_TRUE(unit.isEnabled());
    EXPECT_EQ(unit.getTexture().get(), texture.get());
    EXPECT_EQ(unit.getFilter(), TextureUnit::FILTER_LINEAR);
    EXPECT_EQ(unit.getMipMapping(), TextureUnit::MIPMAP_NONE);
    EXPECT_EQ(unit.getWrap(), TextureUnit::WRAP_CLAMP_TO_EDGE);
    // Besides the plain sampling settings, the unit must carry the three values that turn a depth
    // texture lookup into a comparison.
    EXPECT_EQ(unit.getSettings().compareFunction, 1);
    EXPECT_EQ(unit.getSettings().compareMode, 1);
    EXPECT_EQ(unit.getSettings().depthTextureMode, 2);
}

TEST_F(ShadowTest, TextureStateListEdits)
{
    ShadowMapRenderPassRefPtr pass(new ShadowMapRenderPass);
    auto a = newTextureState(), b = newTextureState(), c = newTextureState();
    // Returns the states in list order, so the comparisons below check order and duplicates as
    // well as membership.
    auto states = [&] {
        std::vector<TextureState*> list;
        for (const auto& entry : pass->getTextureStates())
            list.push_back(entry.state.get());
        return list;
    };
    pass->addTextureState(a.get(), 0, false);
    // Null is dropped, so the list ends up with four entries after five calls.
    pass->addTextureState(nullptr, 0, false);
    pass->addTextureState(b.get(), 1, true);
    // The same state may be listed twice with different units, here 0 and 2; each call adds an
    // entry of its own.
    pass->addTextureState(a.get(), 2, false);
    pass->addTextureState(c.get(), 3, false);
    EXPECT_EQ(states(), (std::vector<TextureState*>{a.get(), b.get(), a.get(), c.get()}));
    EXPECT_TRUE(a->textureUnit(2).isEnabled()) << "adding sets the unit up";
    EXPECT_FALSE(a->textureUnit(2).getTexture()) << "no depth texture while the target is the frame buffer";
    EXPECT_FALSE(pass->getShadowMap());

    // Removing works by state and not by entry: both entries of a go, and the rest keep their
    // order.
    pass->removeTextureState(a.get());
    EXPECT_EQ(states(), (std::vector<TextureState*>{b.get(), c.get()}));
    pass->removeTextureState(c.get());
    EXPECT_EQ(states(), (std::vector<TextureState*>{b.get()}));
    pass->removeAllTextureStates();
    EXPECT_TRUE(states().empty());
}

// Eye space of the viewer to the map of a parallel light at (0, 0, 10)
// looking down -Z, 20 wide and 10 high: x/10 and y/5 in clip space, then
// halved and moved by one half.
TEST_F(ShadowTest, ShadowMatrixMapsViewSpaceIntoTheMap)
{
    quarn::objects::LightRefPtr light(new quarn::objects::Light);
    light->setType(quarn::objects::Light::DIRECTIONAL);
    light->setTranslationXYZ(0.0f, 0.0f, 10.0f);
    light->setWidth(20.0f);
    light->setHeight(10.0f);
    light->setShadowFarPlane(101.0f);
    quarn::objects::CameraRefPtr eye(new quarn::objects::Camera);
    eye->setTranslationXYZ(3.0f, 4.0f, 5.0f);
    eye->lookAt(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
    // The shadow matrix starts from eye space, so it has to undo this view before it applies the
    // light's. The eye is moved and turned on purpose, because an identity view would hide a
    // missing inverse.
    const Matrix& view = eye->viewMatrix();
    const Matrix shadow = ShadowMapRenderPass::calculateShadowMatrix(light.get(), view);

    // The far plane is the one set above; the near plane is left at the light's default, which the
    // expected depth takes to be 1.
    const float n = 1.0f, f = 101.0f;
    for (const Vector& p : {Vector(5.0f, -2.5f, 0.0f), Vector(0.0f, 0.0f, 0.0f), Vector(-10.0f, 5.0f, -40.0f)}) {
        const Vector mapped = shadow.multiply44(view.multiply44(p));
        // For the first point, (5, -2.5, 0), x becomes 0.5 * 0.5 + 0.5 = 0.75 and y becomes 0.5 *
        // -0.5 + 0.5 = 0.25. Its lightZ is -10, which gives 0.2 - 1.02 = -0.82 in clip space and a
        // depth of 0.09.
        const float lightZ = p.z - 10.0f;
        const float depth = 0.5f * (-2.0f / (f - n) * lightZ - (f + n) / (f - n)) + 0.5f;
        EXPECT_NEAR(mapped.x / mapped.w, 0.5f * p.x / 10.0f + 0.5f, 1e-4f);
        EXPECT_NEAR(mapped.y / mapped.w, 0.5f * p.y / 5.0f + 0.5f, 1e-4f);
        EXPECT_NEAR(mapped.z / mapped.w, depth, 1e-4f);
    }
}

TEST_F(ShadowTest, UniformFollowsTheViewOfEveryJob)
{
    quarn::objects::LightRefPtr light(new quarn::objects::Light);
    light->setTranslationXYZ(0.0f, 10.0f, 0.0f);
    quarn::core::RefPtr<ShadowMatrixUniform> uniform(new ShadowMatrixUniform(light.get()));
    EXPECT_EQ(uniform->getName(), "shadowMatrix");
    // The value depends on the view of the job being drawn, so it must not be kept from one object
    // to the next.
    EXPECT_TRUE(uniform->isPerObject());
    const Matrix first = Matrix::translationMatrix(1.0f, 0.0f, 0.0f);
    const Matrix second = Matrix::translationMatrix(0.0f, 0.0f, -5.0f);
    quarn::render::RenderJob job;
    job.viewMatrix = &first;
    // Copied at once, so that a stays as it is even if the next getValue writes its result to the
    // same place.
    const Matrix a = *static_cast<const Matrix*>(uniform->getValue(&job));
    job.viewMatrix = &second;
    const Matrix b = *static_cast<const Matrix*>(uniform->getValue(&job));
    EXPECT_EQ(a.elements[12], ShadowMapRenderPass::calculateShadowMatrix(light.get(), first).elements[12]);
    EXPECT_NE(a.elements[14], b.elements[14]);

    quarn::core::RefPtr<ShadowMatrixUniform> lightless(new ShadowMatrixUniform);
    // The usual handler turns the failed light check into an exception.
    EXPECT_THROW(lightless->getValue(&job), quarn::core::Exception);

    // With a handler that goes on, the failed check computes nothing.
    static int failures = 0;
    auto& handlers = quarn::core::Assert::getHandlerMap();
    // The handler map is global, so a copy is kept and restored straight after the call; otherwise
    // later tests would run with a handler that never throws.
    const auto saved = handlers;
    // This handler returns, so the code after the check runs on. The counter is static because the
    // lambda captures nothing.
    handlers[300] = [](const quarn::core::Assertion&) { ++failures; };
    const Matrix kept = *static_cast<const Matrix*>(lightless->getValue(&job));
    handlers = saved;
    EXPECT_EQ(failures, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(kept.elements[i], Matrix::IDENTITY.elements[i]);
}

TEST_F(ShadowTest, AShadowMatrixWithoutALightReportsTheLightAndMapsNothing)
{
    EXPECT_THROW(ShadowMapRenderPass::calculateShadowMatrix(nullptr, Matrix::IDENTITY), quarn::core::Exception);

    static int failures = 0;
    auto& handlers = quarn::core::Assert::getHandlerMap();
    const auto saved = handlers;
    handlers[300] = [](const quarn::core::Assertion&) { ++failures; };
    // The view is a translation by (1, 2, 3), so an identity result proves that the function gave
    // up before using it.
    const Matrix shadow =
        ShadowMapRenderPass::calculateShadowMatrix(nullptr, Matrix::translationMatrix(1.0f, 2.0f, 3.0f));
    handlers = saved;
    EXPECT_EQ(failures, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(shadow.elements[i], Matrix::IDENTITY.elements[i]);
}

TEST_F(ShadowTest, AligningSnapsTheLightToTexelsAboveTheCamera)
{
    ShadowMapRenderPassRefPtr pass(new ShadowMapRenderPass);
    quarn::objects::LightRefPtr light(new quarn::objects::Light);
    light->setWidth(100.0f);
    light->setHeight(50.0f);
    light->setTranslationXYZ(1.0f, 2.0f, 3.0f);
    pass->setLight(light.get());
    pass->setScene(m_scene.get());
    // These coordinates lie off the texel grid: 3.3 / (100 / 512) is about 16.9 and -7.7 / (50 /
    // 512) about -78.8. A light placed there without snapping would fail the rounding checks
    // below.
    m_camera->setTranslationXYZ(3.3f, 5.0f, -7.7f);

    quarn::render::Renderer renderer;
    pass->setAlignToCamera(true);
    pass->draw(renderer, m_camera.get());
    EXPECT_EQ(light->getTranslation().y, 2.0f) << "no depth texture: the fit is skipped";

    m_display->textureTargets = true;
    quarn::graphics::RenderTargetRefPtr target(m_display->createRenderTarget());
    // The cast is unchecked and relies on textureTargets, set just above, to make the display
    // create texture targets.
    auto* textureTarget = static_cast<quarn::graphics::TextureRenderTarget*>(target.get());
    quarn::graphics::TextureRefPtr depth(new quarn::graphics::DepthTexture(24));
    textureTarget->addTexture(depth.get());
    pass->setRenderTarget(target.get());
    ASSERT_EQ(pass->getShadowMap(), depth.get());
    pass->draw(renderer, m_camera.get());
    EXPECT_NEAR(light->getTranslation().y, 75.0f, 1e-4f);
    // One texel in world units: the light's width runs along x and its height along z, each spread
    // over 512 texels. A snapped light sits at a whole multiple of these sizes, so dividing by
    // them must leave almost no fraction.
    const float texelX = 100.0f / 512.0f, texelZ = 50.0f / 512.0f;
    const float x = light->getTranslation().x / texelX, z = light->getTranslation().z / texelZ;
    EXPECT_NEAR(x, std::round(x), 1e-3f);
    EXPECT_NEAR(z, std::round(z), 1e-3f);

    pass->setAlignToCamera(false);
    // With aligning off, the camera and the depth texture are as before, yet the light must stay
    // where it is put.
    light->setTranslationXYZ(1.0f, 2.0f, 3.0f);
    pass->draw(renderer, m_camera.get());
    EXPECT_EQ(light->getTranslation().x, 1.0f);
    EXPECT_EQ(light->getTranslation().y, 2.0f);
}

TEST_F(ShadowTest, DrawingFillsEyeLinearAndMatrixUnitsAndPairsTheStacks)
{
    ShadowMapRenderPassRefPtr pass(new ShadowMapRenderPass);
    quarn::objects::LightRefPtr light(new quarn::objects::Light);
    light->setTranslationXYZ(0.0f, 10.0f, 0.0f);
    pass->setScene(m_scene.get());
    quarn::render::Renderer renderer;
    // The exception is caught by hand because its text matters too: the check has to name the
    // expression light.
    try {
        pass->draw(renderer, m_camera.get());
        ADD_FAILURE() << "drawn without a light";
    } catch (const quarn::core::Exception& error) {
        // The check is known by the pass's own name for it.
        EXPECT_NE(std::string(error.what()).find("Expression: light\n"), std::string::npos) << error.what();
    }
    // The matrix stack must be back at its base after the failed draw as well, or every later draw
    // would start from a wrong matrix.
    EXPECT_EQ(m_display->stackDepth(quarn::graphics::Display::MATRIX_MODELVIEW), 1u);

    pass->setLight(light.get());
    auto linear = newTextureState(), matrix = newTextureState();
    // The flag chooses how the unit gets the shadow matrix: true writes it into the eye-linear
    // planes, false into the unit's texture matrix.
    pass->addTextureState(linear.get(), 1, true);
    pass->addTextureState(matrix.get(), 0, false);
    pass->draw(renderer, m_camera.get());
    EXPECT_EQ(m_display->stackDepth(quarn::graphics::Display::MATRIX_MODELVIEW), 1u);
    EXPECT_EQ(m_display->stackDepth(quarn::graphics::Display::MATRIX_PROJECTION), 1u);

    // Built from the same light and view as the draw above, so the values can be compared exactly.
    const Matrix shadow = ShadowMapRenderPass::calculateShadowMatrix(light.get(), m_camera->viewMatrix());
    const TextureUnit& eyeLinear = linear->textureUnit(1);
    EXPECT_EQ(eyeLinear.getSettings().texGen, TextureUnit::TEXGEN_EYE_LINEAR_VALUE);
    // The 16 elements fill four planes of four in storage order; element 6, for example, is
    // component 2 of plane 1.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(eyeLinear.getSettings().texGenPlanes[i / 4][i % 4], shadow.elements[i]);
    const float* affine = matrix->textureUnit(0).getMatrix();
    EXPECT_EQ(affine[0], shadow.elements[0]);
    // The unit's matrix is a smaller one picked from the full matrix and not its first elements:
    // entry 5 comes from element 13.
    EXPECT_EQ(affine[5], shadow.elements[13]);
}

TEST_F(ShadowTest, CompiledPassesSayOnceWhatTheyLeaveOut)
{
    // Has to exist before the passes compile, so that no message slips past the count.
    quarn::test::LogCapture log;
    ShadowMapRenderPassRefPtr shadowPass(new ShadowMapRenderPass);
    StencilShadowPassRefPtr stencilPass(new StencilShadowPass);
    shadowPass->setScene(m_scene.get());
    // Compiling twice must still log each message once; with a notice per compile the counts would
    // be 2.
    for (int i = 0; i < 2; ++i) {
        quarn::render::backend::CommandList commands;
        shadowPass->compile(commands);
        stencilPass->compile(commands);
    }
    EXPECT_EQ(log.count("updates no texture states"), 1u);
    EXPECT_EQ(log.count("draws no shadows"), 1u);
}

TEST_F(ShadowTest, ACompiledPassWithoutALightFailsTheLightCheckWhenItRuns)
{
    ShadowMapRenderPassRefPtr shadowPass(new ShadowMapRenderPass);
    shadowPass->setScene(m_scene.get());
    quarn::render::backend::CommandList commands;
    // Compiling succeeds without a light. The check sits in the recorded callback, so it fails
    // only when the command runs.
    shadowPass->compile(commands);
    auto callback = std::find_if(commands.begin(), commands.end(), [](const quarn::render::backend::Command& c) {
        return c.type == quarn::render::backend::CALLBACK;
    });
    // Guards the use of callback below, as the end iterator must not be dereferenced.
    ASSERT_NE(callback, commands.end());

    // Static, so the handler can reach it without a capture. It outlives the test body and is
    // therefore emptied first.
    static std::vector<std::string> failed;
    failed.clear();
    auto& handlers = quarn::core::Assert::getHandlerMap();
    const auto saved = handlers;
    handlers[300] = [](const quarn::core::Assertion& assertion) { failed.push_back(assertion.getExpression()); };
    callback->renderCallback()->run(*callback);
    handlers = saved;
    // One entry only: the callback must stop after the missing light and not run into further
    // checks.
    EXPECT_EQ(failed, std::vector<std::string>{"light"});
}

// ---- stencil shadows ----

std::vector<std::string>* g_calls = nullptr;

void record(const std::string& call)
{
    g_calls->push_back(call);
}

StencilGLFunctions recordingFunctions()
{
    // The recorders keep just the arguments the tests compare. The colour mask, for instance, is
    // judged by its red flag alone.
    StencilGLFunctions f{};
    f.pushAttrib = [](GLbitfield) { record("pushAttrib"); };
    f.popAttrib = [] { record("popAttrib"); };
    f.enable = [](GLenum c) { record("enable " + std::to_string(c)); };
    f.disable = [](GLenum c) { record("disable " + std::to_string(c)); };
    f.colorMask = [](GLboolean r, GLboolean, GLboolean, GLboolean) { record(r ? "colorMask on" : "colorMask off"); };
    f.depthMask = [](GLboolean m) { record(m ? "depthMask on" : "depthMask off"); };
    f.depthFunc = [](GLenum) { record("depthFunc"); };
    f.stencilFunc = [](GLenum fn, GLint ref, GLuint) {
        // Whatever is not GL_ALWAYS is written as notequal, so the text tells these two apart and
        // no others.
        record(std::string("stencilFunc ") + (fn == GL_ALWAYS ? "always " : "notequal ") + std::to_string(ref));
    };
    // Only the operation for a passed depth test is noted, as that is where the volumes count.
    f.stencilOp = [](GLenum, GLenum, GLenum pass) {
        record(std::string("stencilOp ") + (pass == GL_INCR ? "incr" : pass == GL_DECR ? "decr" : "keep"));
    };
    f.polygonMode = [](GLenum, GLenum) { record("polygonMode"); };
    f.cullFace = [](GLenum face) { record(face == GL_BACK ? "cull back" : "cull front"); };
    // Notes the alpha in tenths: 0.4 becomes "color 4" and 1 becomes "color 10".
    f.color4f = [](GLfloat, GLfloat, GLfloat, GLfloat a) { record("color " + std::to_string(int(a * 10))); };
    f.blendFunc = [](GLenum, GLenum) { record("blendFunc"); };
    return f;
}

class StencilShadowTest : public ShadowTest
{
protected:
    void SetUp() override
    {
        ShadowTest::SetUp();
        // The function table is shared by the whole process, so the real one is saved here and put
        // back in TearDown.
        m_saved = stencilGL();
        stencilGL() = recordingFunctions();
        g_calls = &m_calls;
    }
    void TearDown() override
    {
        // Restored before m_calls is destroyed with the fixture; a recorder called later would
        // write into a dead list.
        stencilGL() = m_saved;
        g_calls = nullptr;
        ShadowTest::TearDown();
    }
    // Culls the scene into the renderer without drawing.
    void cull(quarn::render::Renderer& renderer)
    {
        // Fills the visibility set that drawImpl reads. Nodes and lights have to be in the scene
        // before this runs, or the pass does not see them.
        renderer.begin(m_scene.get());
        m_scene->traverseCull(renderer, m_camera->getFrustum());
        renderer.end();
    }

    StencilGLFunctions m_saved{};
    std::vector<std::string> m_calls;
};

const std::string ENABLE_STENCIL = "enable " + std::to_string(GL_STENCIL_TEST);

TEST_F(StencilShadowTest, VolumesCountThenTheQuadDarkens)
{
    Node* caster = addNode("caster", Vector(0.0f, 0.0f, -10.0f));
    caster->setShadowMode(Node::SHADOW_CASTER);
    // The receiver has no shadow mode, so it adds no volume and the list below holds one pair of
    // volume draws.
    addNode("receiver", Vector(0.0f, 0.0f, -12.0f));
    addLight("sun");
    quarn::render::Renderer renderer;
    cull(renderer);
    StencilShadowPassRefPtr pass(new StencilShadowPass);
    pass->drawImpl(renderer.visibilitySet(), renderer, m_camera.get());

    // First the volume is drawn with colour and depth writes off: front faces add one where they
    // pass the depth test, back faces take one away. A surface inside the volume keeps 1 - 0 = 1,
    // one behind it ends at 1 - 1 = 0. The quad then darkens, with alpha 0.4, only where the count
    // is not 0. After the attributes are popped, the colour is set back to opaque.
    const std::vector<std::string> expected = {
        "pushAttrib",
        ENABLE_STENCIL,
        "enable " + std::to_string(GL_CULL_FACE),
        "colorMask off",
        "depthMask off",
        "disable " + std::to_string(GL_LIGHTING),
        "depthFunc",
        "stencilFunc always 1",
        "polygonMode",
        "cull back",
        "stencilOp incr",
        "cull front",
        "stencilOp decr",
        "disable " + std::to_string(GL_CULL_FACE),
        "disable " + std::to_string(GL_POLYGON_OFFSET_FILL),
        "colorMask on",
        "stencilFunc notequal 0",
        "stencilOp keep",
        "color 4",
        "enable " + std::to_string(GL_BLEND),
        "blendFunc",
        "popAttrib",
        "color 10",
    };
    // The whole list is compared, so a change in the order of calls fails as much as a missing
    // one.
    EXPECT_EQ(m_calls, expected);
    EXPECT_EQ(m_display->stackDepth(quarn::graphics::Display::MATRIX_MODELVIEW), 1u);
    EXPECT_EQ(m_display->stackDepth(quarn::graphics::Display::MATRIX_PROJECTION), 1u);
}

TEST_F(StencilShadowTest, NoLightOrNoCasterTouchesNoState)
{
    // The first draw has neither a light nor a caster, the second has a light only. In both the
    // pass has to return before its first call, so not even pushAttrib is recorded.
    addNode("plain", Vector(0.0f, 0.0f, -10.0f));
    quarn::render::Renderer renderer;
    StencilShadowPassRefPtr pass(new StencilShadowPass);
    cull(renderer);
    pass->drawImpl(renderer.visibilitySet(), renderer, m_camera.get());
    addLight("sun");
    cull(renderer);
    pass->drawImpl(renderer.visibilitySet(), renderer, m_camera.get());
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(StencilShadowTest, TwoLightsAndCulledHiddenCastersAllCastOnce)
{
    Node* hidden = addNode("hidden", Vector(0.0f, 0.0f, -10.0f));
    hidden->setShadowMode(Node::SHADOW_CASTER_HIDDEN);
    hidden->setHidden(true);
    // Stands behind the camera, so culling leaves it out of view. Its shadow may still fall into
    // the picture, which is why it has to cast.
    Node* behind = addNode("behind", Vector(0.0f, 0.0f, 50.0f));
    behind->setShadowMode(Node::SHADOW_CASTER);
    addLight("one");
    addLight("two");
    quarn::render::Renderer renderer;
    cull(renderer);
    // The renderer's own walk skips hidden nodes; the pass reads its list.
    renderer.visibilitySet().addInvisible(hidden);
    StencilShadowPassRefPtr pass(new StencilShadowPass);
    pass->drawImpl(renderer.visibilitySet(), renderer, m_camera.get());
    // Each caster is drawn once for each light, so 2 * 2 = 4 increments. A caster read from both
    // visibility lists would raise the count.
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "stencilOp incr"), 4) << "two casters, two lights";
    // One push and one pop enclose the work for both lights.
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "pushAttrib"), 1);
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "popAttrib"), 1);
}

TEST_F(StencilShadowTest, AnExceptionStillPopsTheAttributesAndMatrices)
{
    Node* caster = addNode("caster", Vector(0.0f, 0.0f, -10.0f));
    caster->setShadowMode(Node::SHADOW_CASTER);
    addLight("sun");
    quarn::render::Renderer renderer;
    cull(renderer);
    // Replaces one recorder after the setup. The volume drawing calls it after the attributes and
    // matrices have been pushed, so the exception leaves the pass halfway. TearDown puts back the
    // whole table and this entry with it.
    stencilGL().cullFace = [](GLenum) { throw quarn::core::Exception("device lost"); };
    StencilShadowPassRefPtr pass(new StencilShadowPass);
    EXPECT_THROW(pass->drawImpl(renderer.visibilitySet(), renderer, m_camera.get()), quarn::core::Exception);
    EXPECT_EQ(m_calls.front(), "pushAttrib");
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "popAttrib"), 1);
    // The last cleanup step, resetting the colour, must run during unwinding too and still come
    // after the pop.
    EXPECT_EQ(m_calls.back(), "color 10");
    EXPECT_EQ(m_display->stackDepth(quarn::graphics::Display::MATRIX_MODELVIEW), 1u);
}

} // namespace
} // namespace quarn::fx
