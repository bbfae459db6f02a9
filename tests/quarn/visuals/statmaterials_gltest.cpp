/*
 * Checks the materials of the stat graph and stat bar on an open OpenGL display, and then the
 * picture a bar gives. The material tests follow the path from a visual or material to its shader
 * and read programs, uniforms, blending and depth state from there, without drawing. The bar test
 * draws one frame through the shared OpenGL fixture and compares single pixels with the segment
 * colours.
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/visuals/statbar.h"
#include "quarn/visuals/statgraph.h"
#include "quarn/visuals/statmaterials.h"
#include "tests/quarn/visuals/visualsglfixture.h"

namespace quarn::visuals::test {
namespace {

// The stat materials load their assembly programs on a real OpenGL display.
class StatMaterialsGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        quarn::graphics::Display* display = quarn::opengl::x11::createX11OpenGLDisplay();
        display->open(quarn::graphics::DisplayMode(64, 64, quarn::graphics::PixelFormat::RGBA8888));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without an
        // open display.
        ASSERT_TRUE(display->isOpen());
    }
    // Runs even when SetUp has failed, so the next test does not start with this test's display as
    // the instance.
    void TearDown() override { quarn::graphics::Display::setInstance(nullptr); }
};

TEST_F(StatMaterialsGLTest, GraphMaterialCarriesTheGraphsAlpha)
{
    StatGraph graph;
    graph.setAlpha(0.25f);
    // The update is what passes the alpha on: the material has 0.25 afterwards, and its colour
    // uniform is white with that alpha.
    graph.updateMeshIfDirty();
    auto* material = dynamic_cast<StatGraphMaterial*>(graph.getMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getAlpha(), 0.25f);
    quarn::graphics::ShaderProgramState* programs = material->shader()->getOrCreateShaderProgramState();
    ASSERT_EQ(programs->getFragmentUniforms().size(), 1u);
    auto* color = dynamic_cast<quarn::graphics::uniforms::ColorUniform*>(programs->getFragmentUniforms()[0].get());
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->getName(), "color");
    EXPECT_EQ(color->get(), quarn::graphics::Color(1, 1, 1, 0.25f));

    graph.setAlpha(0.5f);
    // Marks the vertices as stale, so that the next updateMeshIfDirty has work to do and hands the
    // new alpha to the material.
    graph.raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
    graph.updateMeshIfDirty();
    EXPECT_TRUE(material->isDirty());
    // Asks for the shader again, now that the material is dirty, and expects a single uniform as
    // before.
    programs = material->shader()->getOrCreateShaderProgramState();
    ASSERT_EQ(programs->getFragmentUniforms().size(), 1u) << "the colour is replaced, not added";
}

// Both materials blend by alpha without depth test and carry the assembly
// programs of an OpenGL display.
TEST_F(StatMaterialsGLTest, MaterialsTakeTheAssemblyPrograms)
{
    // Holds each material by reference-counting pointer, so both are released together with the
    // array.
    struct Case
    {
        quarn::core::RefPtr<quarn::graphics::Material> material;
        const char* vertex;
        const char* fragment;
    };
    const Case cases[] = {{new StatBarMaterial, statprograms::BAR_VERTEX, statprograms::BAR_FRAGMENT},
                          {new StatGraphMaterial, statprograms::GRAPH_VERTEX, statprograms::GRAPH_FRAGMENT}};
    for (const Case& c : cases) {
        quarn::graphics::Shader* shader = c.material->shader();
        ASSERT_NE(shader, nullptr);
        quarn::graphics::ShaderProgramState* programs = shader->getOrCreateShaderProgramState();
        ASSERT_NE(programs->getVertexProgram(), nullptr);
        EXPECT_EQ(programs->getVertexProgram()->getCode(), c.vertex);
        EXPECT_EQ(programs->getFragmentProgram()->getCode(), c.fragment);
        quarn::graphics::AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
        EXPECT_TRUE(blend->isEnabled());
        EXPECT_EQ(blend->getSourceFactor(), quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
        // The two factors add up to one: at alpha 0.25 a quarter of the result is the material's
        // colour and three quarters are the background.
        EXPECT_EQ(blend->getDestinationFactor(), quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
        EXPECT_FALSE(shader->getOrCreateDepthBufferState()->isEnabled());
    }
    // Pins the whole program text. The std::string makes this a comparison of characters rather
    // than of addresses.
    EXPECT_EQ(std::string(statprograms::BAR_FRAGMENT), "!!ARBfp1.0\nMOV result.color, fragment.color.primary;\nEND\n");
}

using StatBarGLTest = VisualsGLFixture;

// A bar of three segments, 1 : 2 : 1, across the view at z = -10 (x from
// -10 to 10): white, cyan and magenta by the segment colours, drawn with
// the assembly programs over a black background.
TEST_F(StatBarGLTest, SegmentsShowTheirColoursInProportion)
{
    quarn::core::RefPtr<StatBar> bar = new StatBar;
    bar->setWidth(20.0f);
    bar->setHeight(10.0f);
    // The values add up to 4 over a width of 20, so one unit is 5 wide and the segments meet at x
    // = -5 and x = 5.
    bar->values() = {1.0f, 2.0f, 1.0f};
    // As an updater does with every sample: the vertices follow lazily.
    bar->raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
    // The position is the lower left corner of the bar, which therefore spans y from -5 to 5.
    add(bar.get(), quarn::math::Vector(-10, -5, -10, 1));
    draw(quarn::graphics::Color(0, 0, 0, 1));

    struct Case
    {
        int x;
        Pixel colour;
    };
    // In parts of the view the segments take a quarter, a half and a quarter. The samples at odd
    // eighths stay clear of the edges, and two of them fall into the middle segment.
    const Case cases[] = {{SIZE / 8, {255, 255, 255}}, {SIZE * 3 / 8, {0, 255, 255}},
                          {SIZE * 5 / 8, {0, 255, 255}}, {SIZE * 7 / 8, {255, 0, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        expectNear(pixelAt(c.x, SIZE / 2), c.colour);
    }
    SCOPED_TRACE("below the bar");
    // An eighth of the way up is y = -7.5, under the lower edge of the bar at -5, so the
    // background shows.
    expectNear(pixelAt(SIZE / 2, SIZE / 8), {0, 0, 0});
    bar = nullptr;
}

} // namespace
} // namespace quarn::visuals::test
