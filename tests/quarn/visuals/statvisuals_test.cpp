/*
 * Checks how statistic values become screen geometry: a bar cut into coloured segments and a graph
 * drawn as a triangle strip. The tests either write values into the bar directly and raise the
 * dirty flag, or register an updater as a listener so that setValue on the stat feeds the visual.
 * Vertices are rebuilt in updateMeshIfDirty, so it has to run before floatAt or byteAt reads the
 * buffer back.
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/colorcomponenttobyte.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/visuals/immediatemodevisual.h"
#include "quarn/visuals/statbar.h"
#include "quarn/visuals/statgraph.h"
#include "quarn/visuals/statmaterials.h"
#include "tests/quarn/visuals/visualsfixture.h"

namespace quarn::visuals::test {
namespace {

using quarn::graphics::IndexBuffer;

class StatVisualsTest : public VisualsFixture
{
protected:
    quarn::core::Statistics m_statistics;
    // Bound from m_statistics during construction, so it must stay declared after it.
    quarn::core::Stat& m_stat = m_statistics.getStat("display", "fps");
};

// The bar's segments are in proportion to the values; the colours cycle
// through r, g and b switched off by the bits of the segment index.
TEST_F(StatVisualsTest, BarSegmentsSpanTheirShareInCyclingColours)
{
    StatBar bar;
    bar.setWidth(100.0f);
    bar.setHeight(10.0f);
    bar.values() = {1.0f, 3.0f};
    // The values are written through a reference, so the flag is raised by hand to make the next
    // update rebuild the vertices.
    bar.raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
    bar.updateMeshIfDirty();
    ASSERT_EQ(bar.getVertexBuffer()->getVertexCount(), 8u);
    EXPECT_EQ(bar.getVertexBuffer()->getFormat().getStride(), 16u);
    struct Corner
    {
        float x, y;
    };
    // The sum is 4, so the first value gets 1/4 of the 100 width and ends at x = 25, where the
    // second starts. Each segment has four vertices of its own, since neighbours meet at the same
    // points with different colours.
    const Corner corners[8] = {{0, 10}, {0, 0}, {25, 10}, {25, 0}, {25, 10}, {25, 0}, {100, 10}, {100, 0}};
    for (std::uint32_t v = 0; v < 8; ++v) {
        EXPECT_FLOAT_EQ(floatAt(bar, v, 0), corners[v].x) << v;
        EXPECT_FLOAT_EQ(floatAt(bar, v, 1), corners[v].y) << v;
    }
    EXPECT_EQ(byteAt(bar, 0, 12), 255);
    EXPECT_EQ(byteAt(bar, 4, 12), 0) << "segment 1 has no red";
    EXPECT_EQ(byteAt(bar, 4, 13), 255);
    EXPECT_EQ(byteAt(bar, 4, 15), 255) << "alpha 1";

    // A set bit switches its channel off: bit 0 red, bit 1 green, bit 2 blue. Index 5 is 101 in
    // binary and leaves green only. Running to 16 shows the cycle repeat: 9 looks like 1.
    const std::uint8_t expected[8][3] = {{255, 255, 255}, {0, 255, 255}, {255, 0, 255}, {0, 0, 255},
                                         {255, 255, 0},   {0, 255, 0},   {255, 0, 0},   {0, 0, 0}};
    for (std::uint32_t i = 0; i < 16; ++i) {
        std::uint8_t rgb[3];
        StatBar::segmentColor(i, rgb);
        EXPECT_EQ(std::vector<std::uint8_t>(rgb, rgb + 3), std::vector<std::uint8_t>(expected[i % 8], expected[i % 8] + 3))
            << i;
    }

    const std::vector<std::uint32_t> all = indices(*bar.indexBuffer());
    // Two triangles per segment share the diagonal 1-2; the second segment repeats the pattern
    // with 4 added.
    EXPECT_EQ(all, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
    EXPECT_EQ(bar.indexBuffer()->getRangeCount(), 12);
    EXPECT_NE(dynamic_cast<StatBarMaterial*>(bar.getMaterial()), nullptr);
}

TEST_F(StatVisualsTest, BarAlphaAndAZeroSumKeepTheLastVertices)
{
    StatBar bar;
    bar.setWidth(10.0f);
    bar.setAlpha(0.5f);
    bar.values() = {2.0f};
    bar.raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
    bar.updateMeshIfDirty();
    EXPECT_EQ(byteAt(bar, 0, 15), 128);
    EXPECT_FLOAT_EQ(floatAt(bar, 2, 0), 10.0f);

    // With a sum of zero there is no share to compute, so the rebuild leaves the vertices of the
    // earlier value 2 in place.
    bar.values() = {0.0f};
    bar.raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
    bar.updateMeshIfDirty();
    EXPECT_FLOAT_EQ(floatAt(bar, 2, 0), 10.0f) << "kept";
}

// Both rules that turn a float colour component into a byte.
TEST_F(StatVisualsTest, ColourByteRules)
{
    struct Case
    {
        float value;
        int floored;
        int rounded;
    };
    // The floored column fits value times 256, cut down and capped at 255: 0.1 gives 25.6 and so
    // 25. The rounded column fits value times 255 to the nearest: 0.1 gives 25.5 and so 26. The
    // rounded figure of the negative row is not compared.
    const Case cases[] = {{-0.5f, 0, 0}, {0.0f, 0, 0}, {0.5f, 128, 128}, {0.25f, 64, 64},
                          {0.999f, 255, 255}, {1.0f, 255, 255}, {0.002f, 0, 1}, {0.1f, 25, 26}};
    for (const Case& c : cases) {
        EXPECT_EQ(quarn::graphics::colorComponentToByte(c.value), c.floored) << c.value;
        if (c.value >= 0.0f) {
            EXPECT_EQ(ImmediateModeVisual::colorByte(c.value), c.rounded) << c.value;
        }
    }
}

TEST_F(StatVisualsTest, BarUpdaterStoresTheWindowMean)
{
    quarn::core::RefPtr<StatBar> bar = new StatBar;
    bar->values() = {0.0f, 0.0f};
    auto* updater = new StatBarUpdater(bar.get(), 1);
    updater->setWindowSize(2);
    m_stat.addListener(updater);
    for (float value : {1.0f, 3.0f, 5.0f})
        m_stat.setValue(value);
    // The window of two holds 3 and 5, whose mean is 4; a mean over all three samples would be 3.
    EXPECT_FLOAT_EQ(bar->values()[1], 4.0f);
    EXPECT_EQ(bar->values()[0], 0.0f);
    EXPECT_TRUE(bar->flag(quarn::objects::Visual::FLAG_VERTICES_DIRTY));

    quarn::core::RefPtr<StatBarUpdater> outside(new StatBarUpdater(bar.get(), 5));
    outside->record(quarn::core::StatValue{1.0f}, m_stat);
    EXPECT_EQ(bar->values().size(), 2u) << "an index past the values is ignored";
}

TEST_F(StatVisualsTest, GraphFillsTheAreaUnderTheRecentSamples)
{
    quarn::core::RefPtr<StatGraph> owned = new StatGraph;
    StatGraph& graph = *owned;
    m_stat.addListener(new StatGraphUpdater(owned.get()));
    for (float value : {2.0f, 4.0f, 1.0f})
        m_stat.setValue(value);
    EXPECT_EQ(graph.getMaximum(), 4.0f);
    graph.updateMeshIfDirty();
    ASSERT_EQ(graph.getVertexBuffer()->getVertexCount(), 200u);
    EXPECT_EQ(graph.getVertexBuffer()->getPrimitiveType(), quarn::graphics::VertexBuffer::TRIANGLE_STRIP);
    EXPECT_EQ(graph.indexBuffer(), nullptr) << "the whole buffer is drawn";
    // Samples lie in the order they arrived, each divided by 8, twice the maximum: 2/8, 4/8, 1/8.
    // Columns without a sample yet are 0. Even vertices carry the height, odd ones the base line.
    const float heights[] = {0.25f, 0.5f, 0.125f, 0.0f};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(floatAt(graph, 2 * i, 0), 0.01f * float(i));
        EXPECT_FLOAT_EQ(floatAt(graph, 2 * i, 1), heights[i]) << i;
        EXPECT_EQ(floatAt(graph, 2 * i + 1, 1), 0.0f);
    }
    EXPECT_EQ(floatAt(graph, 199, 1), 0.0f);

    graph.setMaximum(0.0f);
    graph.setHeight(2.0f);
    graph.updateMeshIfDirty();
    // Vertex 2 stood at 0.5 before and no flag was raised by hand, so this also shows that the
    // setters caused a rebuild.
    EXPECT_EQ(floatAt(graph, 2, 1), 0.0f) << "a zero maximum draws a flat strip";
}

// The statistics keep their listeners for good, so a graph or bar whose
// scene is gone must still be safe to feed.
TEST_F(StatVisualsTest, UpdatersKeepTheirVisualsAlive)
{
    quarn::core::RefPtr<StatGraph> graph = new StatGraph;
    quarn::core::RefPtr<StatBar> bar = new StatBar;
    bar->values() = {0.0f};
    m_stat.addListener(new StatGraphUpdater(graph.get()));
    m_stat.addListener(new StatBarUpdater(bar.get(), 0));
    // Raw pointers are taken before the references go. From then on only what the updaters hold
    // keeps both objects alive; without that, setValue and the reads below would touch freed
    // memory.
    StatGraph* rawGraph = graph.get();
    StatBar* rawBar = bar.get();
    graph = nullptr;
    bar = nullptr;
    m_stat.setValue(6.0f);
    EXPECT_EQ(rawGraph->getMaximum(), 6.0f);
    EXPECT_FLOAT_EQ(rawBar->values()[0], 6.0f);
}

} // namespace
} // namespace quarn::visuals::test
