/*
 * Checks what the Renderer does around its passes: it culls the scene, loads the lights, sets and
 * restores the viewport, sets passes up and keeps statistics. A test fills the scene of
 * PassFixture, adds a pass, often a CountingPass, calls renderScene and then looks at the
 * renderer's results and the display's records. Light units and statistics are shared by the whole
 * process, so tests that read them first bring them to a known state. Some tests hand the same
 * pass to a MultiPassRenderer too, to hold the compiled path to the same rules.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "quarn/core/stats/statlistener.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/renderer.h"
#include "quarn/scene/visibilityset.h"
#include "tests/quarn/render/passfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::render::test {
namespace {

using quarn::graphics::Display;
using quarn::graphics::Viewport;
using quarn::math::Matrix;
using quarn::math::Vector;

class RendererTest : public PassFixture
{
protected:
    void SetUp() override
    {
        PassFixture::SetUp();
        m_renderer = new Renderer;
    }
    void TearDown() override
    {
        // Released before the base fixture destroys the display.
        m_renderer = nullptr;
        PassFixture::TearDown();
    }
    // The renderer holds the pass, so the returned pointer is good until the pass is removed or
    // the renderer goes.
    CountingPass* addCountingPass()
    {
        auto* pass = new CountingPass;
        m_renderer->addPass(pass);
        return pass;
    }
    RendererRefPtr m_renderer;
};

TEST_F(RendererTest, WithoutPassesItAddsTheDefaultPassOnceWithAWarning)
{
    addNode("a", Vector(0, 0, -10, 1));
    quarn::test::LogCapture log;
    m_renderer->renderScene(m_scene.get(), m_camera.get());
    // The default pass stays in the list after the first frame, so the second one draws with it
    // and has no reason to warn again.
    m_renderer->renderScene(m_scene.get(), m_camera.get());
    EXPECT_EQ(log.count("Renderer has no render passes, adding default pass!"), 1u);
    ASSERT_EQ(m_renderer->getPasses().size(), 1u);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"a", "a"}));
}

TEST_F(RendererTest, CullingSortsDrawableNodesAndCollectsLightsAndCameras)
{
    quarn::objects::Node* inside = addNode("inside", Vector(0, 0, -10, 1));
    // At z = 50 the node lies behind the camera, and its radius of 1 does not reach into the view.
    // It must be listed as invisible, not dropped.
    quarn::objects::Node* behind = addNode("behind", Vector(0, 0, 50, 1));
    addNode("hidden", Vector(0, 0, -10, 1))->setHidden(true);
    m_scene->addChild(new quarn::objects::Node); // no visual
    quarn::objects::Light* on = addLight("on");
    addLight("off", false);
    addCountingPass();

    m_renderer->renderScene(m_scene.get(), m_camera.get());
    const auto& set = m_renderer->visibilitySet();
    EXPECT_EQ(set.visible(), (quarn::scene::VisibilitySet::NodeList{inside}));
    EXPECT_EQ(set.invisible(), (quarn::scene::VisibilitySet::NodeList{behind}));
    // Only the two nodes that could be drawn are counted; the hidden one and the one without a
    // visual are in neither list.
    EXPECT_EQ(set.all().size(), 2u);
    // The disabled light is left out at collection already, so it never takes up a light unit.
    EXPECT_EQ(m_renderer->getLights(), (Renderer::LightList{on}));
    EXPECT_EQ(m_renderer->getCameras(), (Renderer::CameraList{m_camera.get()}));
    EXPECT_EQ(drawn(), (std::vector<std::string>{"inside"}));
}

TEST_F(RendererTest, LightsAreLoadedInTheirPlaceAndSurplusUnitsSwitchedOff)
{
    Renderer::setupLights({}); // whatever an earlier test left on
    m_camera->setTranslation(Vector(0, 0, 5, 1));
    quarn::objects::Light* first = addLight("first");
    first->setTranslation(Vector(1, 2, 3, 1));
    quarn::objects::Light* second = addLight("second");
    addCountingPass();
    // Both lists are emptied together, because the checks below match them by index.
    m_display->lights.clear();
    m_display->lightModelViews.clear();

    m_renderer->renderScene(m_scene.get(), m_camera.get());
    ASSERT_EQ(m_display->lights.size(), 2u);
    EXPECT_EQ(m_display->lights[0].index, 0u);
    EXPECT_EQ(m_display->lights[0].light, first);
    EXPECT_EQ(m_display->lights[1].light, second);
    // Placed by the view times the light's own matrix.
    const Matrix& placed = m_display->lightModelViews[0];
    // The camera at z = 5 makes the view subtract 5 from z, so the light at (1, 2, 3) is placed at
    // (1, 2, -2).
    EXPECT_FLOAT_EQ(placed(0, 3), 1.0f);
    EXPECT_FLOAT_EQ(placed(1, 3), 2.0f);
    EXPECT_FLOAT_EQ(placed(2, 3), -2.0f);
    EXPECT_EQ(Renderer::lightUnitsInUse(), 2u);

    // The frame before used two units and this one needs only the first, so the second record has
    // to be a null light for unit 1. Without it the old light would go on shining.
    second->setEnabled(false);
    m_display->lights.clear();
    m_renderer->renderScene(m_scene.get(), m_camera.get());
    ASSERT_EQ(m_display->lights.size(), 2u);
    EXPECT_EQ(m_display->lights[0].light, first);
    EXPECT_EQ(m_display->lights[1].index, 1u);
    EXPECT_EQ(m_display->lights[1].light, nullptr) << "the unit of the light gone is switched off";
    EXPECT_EQ(Renderer::lightUnitsInUse(), 1u);
}

TEST_F(RendererTest, TheDisplayViewportIsRestoredAlsoAfterAThrowingPass)
{
    // Display, renderer and render target each get a different viewport, so one left behind by
    // either of the latter two cannot pass for the original.
    const Viewport before(1, 2, 3, 4);
    m_display->setViewport(before);
    m_renderer->setViewport(Viewport(0, 0, 100, 50));
    CountingPass* pass = addCountingPass();
    pass->setRenderTarget(m_display->createRenderTarget());
    pass->getRenderTarget()->setViewport(Viewport(5, 6, 7, 8));

    m_renderer->renderScene(m_scene.get(), m_camera.get());
    EXPECT_EQ(m_display->getViewport(), before);

    pass->throws = true;
    // Keeps the events of the good frame out of the checks on the failing one.
    m_display->events.clear();
    // The exception has to reach the caller, and the viewport, matrix stack, target and scene must
    // still be put back on its way.
    EXPECT_THROW(m_renderer->renderScene(m_scene.get(), m_camera.get()), std::runtime_error);
    EXPECT_EQ(m_display->getViewport(), before);
    EXPECT_EQ(m_display->stackDepth(Display::MATRIX_MODELVIEW), 1u);
    EXPECT_EQ(eventsWith("target1"), (std::vector<std::string>{"bind target1", "unbind target1"}))
        << "the pass unbinds its target on the way out";
    EXPECT_EQ(m_display->events.back(), "end scene");
}

TEST_F(RendererTest, AnEmptyRendererViewportLeavesTheDisplaysAlone)
{
    // Reads the viewport in the middle of the draw, because after the frame the display has its
    // own one back. It draws nothing itself.
    struct ViewportProbe : CountingPass
    {
        void drawImpl(quarn::scene::VisibilitySet&, Renderer&, quarn::objects::Camera*) override
        {
            seen = Display::instance().getViewport();
        }
        Viewport seen;
    };
    auto* probe = new ViewportProbe;
    m_renderer->addPass(probe);
    m_display->setViewport(Viewport(1, 2, 3, 4));
    // A width of 0 makes the viewport empty even though its height is 50.
    m_renderer->setViewport(Viewport(0, 0, 0, 50));
    m_renderer->renderScene(m_scene.get(), m_camera.get());
    EXPECT_EQ(probe->seen, Viewport(1, 2, 3, 4));
    // The counter-check: a viewport with an area does reach the pass.
    m_renderer->setViewport(Viewport(10, 20, 30, 40));
    m_renderer->renderScene(m_scene.get(), m_camera.get());
    EXPECT_EQ(probe->seen, Viewport(10, 20, 30, 40));
}

TEST_F(RendererTest, APassIsSetUpOnceHoweverItIsDrawnOrCompiled)
{
    CountingPass* pass = addCountingPass();
    MultiPassRenderer compiled;
    compiled.addPass(pass);
    // The pass is shared by both renderers, so three frames and three compiles are six chances to
    // set it up. Whether that is done has to be remembered by the pass itself. Only the frames
    // call drawImpl, hence three draws.
    for (int i = 0; i < 3; ++i) {
        m_renderer->renderScene(m_scene.get(), m_camera.get());
        compiled.compile();
    }
    EXPECT_EQ(pass->setups, 1);
    EXPECT_EQ(pass->draws, 3);
}

TEST_F(RendererTest, ADisabledPassIsSilentInBothModes)
{
    addNode("a", Vector(0, 0, -10, 1));
    CountingPass* pass = addCountingPass();
    pass->setRenderTarget(m_display->createRenderTarget());
    pass->setClearFlags(Display::CLEAR_FRAME_BUFFER | Display::CLEAR_DEPTH_BUFFER);
    pass->setEnabled(false);
    // Drops what was recorded while the target was created and configured, so that anything found
    // below comes from rendering.
    m_display->clears.clear();
    m_display->events.clear();

    m_renderer->renderScene(m_scene.get(), m_camera.get());
    // A disabled pass is not even set up, and its target is neither bound nor cleared despite the
    // clear flags.
    EXPECT_EQ(pass->setups, 0);
    EXPECT_TRUE(eventsWith("target").empty());
    EXPECT_TRUE(m_display->clears.empty());
    EXPECT_TRUE(drawn().empty());

    MultiPassRenderer compiled;
    compiled.addPass(pass);
    compiled.execute(*m_display);
    // The pass adds no commands at all, not even a switch to its target.
    EXPECT_TRUE(compiled.commands().empty());
    EXPECT_EQ(pass->setups, 0);
    EXPECT_TRUE(eventsWith("target").empty());
}

TEST_F(RendererTest, RemovingAPassAddedTwiceRemovesBothEntries)
{
    RenderPassRefPtr pass = new RenderPass;
    RenderPassRefPtr other = new RenderPass;
    m_renderer->addPass(pass.get());
    m_renderer->addPass(other.get());
    m_renderer->addPass(pass.get());
    // Null is ignored: after both entries of the first pass are removed, the size of 1 leaves no
    // room for a null entry.
    m_renderer->addPass(nullptr);
    m_renderer->removePass(pass.get());
    ASSERT_EQ(m_renderer->getPasses().size(), 1u);
    EXPECT_EQ(m_renderer->getPasses()[0].get(), other.get());
    m_renderer->removeAllPasses();
    EXPECT_TRUE(m_renderer->getPasses().empty());
}

// Being attached is what matters here, as a stat with a listener counts as watched.
class CountingListener : public quarn::core::StatListener
{
public:
    void record(const quarn::core::StatValue&, quarn::core::Stat&) override { ++calls; }
    int calls = 0;
};

TEST_F(RendererTest, StatisticsCountTrianglesOnlyWhenWatched)
{
    addNode("a", Vector(0, 0, -10, 1));
    addNode("b", Vector(1, 0, -10, 1));
    addCountingPass();
    auto& stats = quarn::core::Statistics::instance();
    // A count is never negative, so a value still at -1 shows that the renderer did not write to
    // it. The statistics outlive a test, hence the explicit start value.
    stats.getStat("renderer", "triangles").setValue(-1.0f);
    m_renderer->setStatisticsEnabled(true);

    m_renderer->renderScene(m_scene.get(), m_camera.get());
    EXPECT_EQ(stats.getStat("renderer", "visibleNodes").getValue(), 2.0f);
    EXPECT_EQ(stats.getStat("renderer", "triangles").getValue(), -1.0f) << "nobody watches the triangles";

    // The listener is on the vertices only, yet the triangles are counted from now on too. Two
    // visuals of 3 vertices each give 6 vertices and 2 triangles.
    stats.getStat("renderer", "vertices").addListener(new CountingListener);
    m_renderer->renderScene(m_scene.get(), m_camera.get());
    EXPECT_EQ(stats.getStat("renderer", "triangles").getValue(), 2.0f);
    EXPECT_EQ(stats.getStat("renderer", "vertices").getValue(), 6.0f);
}

TEST_F(RendererTest, RenderSceneAssertsItsArgumentsAndAnOpenDisplay)
{
    addCountingPass();
    // Written out as try and catch because the message is checked as well: it has to name the
    // scene.
    try {
        m_renderer->renderScene(nullptr, m_camera.get());
        FAIL() << "no assertion";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("scene"), std::string::npos) << e.what();
    }
    EXPECT_THROW(m_renderer->renderScene(m_scene.get(), nullptr), std::exception);
    // Both arguments are valid in the next call, so the closed display is the only thing left to
    // object to.
    m_display->close();
    EXPECT_THROW(m_renderer->renderScene(m_scene.get(), m_camera.get()), std::exception);
    // None of the three calls got as far as drawing.
    EXPECT_TRUE(drawn().empty());
}

TEST_F(RendererTest, DumpListsThePasses)
{
    RenderPassRefPtr pass = new RenderPass;
    pass->setEnabled(false);
    m_renderer->addPass(pass.get());
    m_renderer->addPass(new RenderPass);
    std::ostringstream out;
    m_renderer->dump(out);
    // Passes are listed in the order they were added, and only a disabled one is marked.
    EXPECT_EQ(out.str(), "Render passes (2):\n- RenderPass (disabled)\n- RenderPass\n");
}

} // namespace
} // namespace quarn::render::test
