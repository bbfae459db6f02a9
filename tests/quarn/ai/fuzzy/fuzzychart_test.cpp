/*
 * Builds charts with updateMesh, then reads their vertex and index buffers back as bytes, so
 * shapes are checked as plain numbers. The fixture installs a display that answers with plain
 * buffer objects. The mesh has four vertices for the panel, four for the band between two
 * neighbouring points and four for the divider bar, so n points give 4n + 4 vertices and 6n + 6
 * indices. With fewer than two points the buffers stay empty.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "quarn/ai/fuzzy/fuzzychart.h"
#include "quarn/ai/fuzzy/term.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "tests/support/recordingdisplay.h"

using namespace quarn::ai::fuzzy;
using quarn::core::RefPtr;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;

namespace {

class PlainBufferDisplay : public quarn::test::RecordingDisplay
{
public:
    VertexBuffer* createVertexBuffer(Usage usage) override { return new VertexBuffer(usage); }
    IndexBuffer* createIndexBuffer(Usage usage) override { return new IndexBuffer(usage); }
};

// The three floats must stay adjacent: corners() copies the whole position into them at once,
// starting at x.
struct Corner
{
    float x, y, z;
    std::uint8_t rgba[4];
};

class FuzzyChartTest : public ::testing::Test
{
protected:
    // The display has to be in place before a chart makes its buffers. Local references of a test
    // body are released before TearDown runs.
    void SetUp() override { quarn::graphics::Display::setInstance(new PlainBufferDisplay); }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }

    static std::vector<Corner> corners(FuzzyChart& chart)
    {
        VertexBuffer& buffer = *chart.getVertexBuffer();
        const VertexFormat& format = buffer.getFormat();
        std::vector<Corner> out;
        if (buffer.getCount() == 0)
            return out;
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
        for (std::uint32_t i = 0; i < buffer.getCount(); ++i) {
            const std::uint8_t* base = lock.data() + i * format.getStride();
            Corner c;
            // Stride and offsets come from the buffer's own format, so a reordered layout is still
            // read correctly while the position is three floats, 12 bytes, and the colour four
            // bytes.
            std::memcpy(&c.x, base + format.getOffset(VertexFormat::SLOT_POSITION), 12);
            std::memcpy(c.rgba, base + format.getOffset(VertexFormat::SLOT_COLOR), 4);
            out.push_back(c);
        }
        return out;
    }

    static std::vector<std::uint32_t> indices(FuzzyChart& chart)
    {
        IndexBuffer& buffer = *chart.indexBuffer();
        std::vector<std::uint32_t> out;
        if (buffer.getIndexCount() == 0)
            return out;
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
        for (std::uint32_t i = 0; i < buffer.getIndexCount(); ++i)
            out.push_back(IndexBuffer::readIndex(lock.data(), buffer.getElementSize(), i));
        return out;
    }
};

// Compares a run of corners beginning at first. actual must hold at least first + expected.size()
// entries; colours are left to the caller.
void expectCorners(const std::vector<Corner>& actual, std::size_t first,
                   const std::vector<std::array<float, 3>>& expected)
{
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[first + i].x, expected[i][0], 1e-6f) << "vertex " << first + i;
        EXPECT_NEAR(actual[first + i].y, expected[i][1], 1e-6f) << "vertex " << first + i;
        EXPECT_NEAR(actual[first + i].z, expected[i][2], 1e-6f) << "vertex " << first + i;
    }
}

} // namespace

TEST_F(FuzzyChartTest, PeakTermMakesItsOwnBuffersAndDrawsPanelBandsAndBar)
{
    RefPtr<FuzzyChart> chart(new FuzzyChart(new PeakTerm(0, 1, 2)));
    chart->updateMesh();
    ASSERT_NE(chart->getVertexBuffer(), nullptr);
    ASSERT_NE(chart->indexBuffer(), nullptr);
    const std::vector<Corner> v = corners(*chart);
    // Three points: 4 panel vertices, two bands of 4 and 4 for the bar make 16. A wrong size stops
    // the test before fixed positions are read.
    ASSERT_EQ(v.size(), 16u);
    expectCorners(v, 0, {{0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}});
    // A quad runs bottom left, top left, bottom right, top right. The peak starts at height 0, so
    // the left pair of the first band coincides. Layers are 0.01 apart in z: panel, bands, bar.
    expectCorners(v, 4, {{0, 0, 0.01f}, {0, 0, 0.01f}, {1, 0, 0.01f}, {1, 1, 0.01f}});
    expectCorners(v, 8, {{1, 0, 0.01f}, {1, 1, 0.01f}, {2, 0, 0.01f}, {2, 0, 0.01f}});
    expectCorners(v, 12, {{-0.01f, 0, 0.02f}, {-0.01f, 1, 0.02f}, {0.01f, 0, 0.02f}, {0.01f, 1, 0.02f}});
    EXPECT_EQ(v[0].rgba[3], 255);
    EXPECT_EQ(v[4].rgba[0], 255);
    EXPECT_EQ(v[4].rgba[1], 0);
    EXPECT_EQ(v[12].rgba[2], 255);
    EXPECT_EQ(v[12].rgba[0], 0);

    const std::vector<std::uint32_t> i = indices(*chart);
    ASSERT_EQ(i.size(), 24u);
    EXPECT_EQ(std::vector<std::uint32_t>(i.begin(), i.begin() + 6),
              (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_EQ(std::vector<std::uint32_t>(i.end() - 6, i.end()),
              (std::vector<std::uint32_t>{12, 13, 14, 13, 15, 14}));
    EXPECT_EQ(chart->indexBuffer()->getElementSize(), 2u);
    EXPECT_EQ(chart->indexBuffer()->getPrimitiveType(), IndexBuffer::TRIANGLE_LIST);

    quarn::graphics::Shader* shader = chart->shader();
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->getCullState()->getMode(), quarn::graphics::CullState::CULL_NONE);
    EXPECT_FALSE(shader->getLightState()->isEnabled());
    EXPECT_TRUE(shader->getAlphaBlendState()->isEnabled());

    // The divider goes where it is told, even outside the term's range.
    chart->setDivider(5);
    chart->updateMesh();
    expectCorners(corners(*chart), 12,
                  {{4.99f, 0, 0.02f}, {4.99f, 1, 0.02f}, {5.01f, 0, 0.02f}, {5.01f, 1, 0.02f}});
}

TEST_F(FuzzyChartTest, NoTermOrTooFewPointsDrawNothing)
{
    RefPtr<FuzzyChart> chart(new FuzzyChart(nullptr));
    chart->updateMesh();
    EXPECT_TRUE(corners(*chart).empty());
    EXPECT_TRUE(indices(*chart).empty());

    RefPtr<Term> single(new Term);
    single->addPoint(Point(1, 1));
    // One point has no neighbour to span a band with, and the panel is left out too.
    chart->setTerm(single.get());
    chart->updateMesh();
    EXPECT_TRUE(corners(*chart).empty());

    // A term that loses its points empties the buffers it filled before.
    RefPtr<Term> peak(new PeakTerm(0, 1, 2));
    chart->setTerm(peak.get());
    chart->updateMesh();
    EXPECT_EQ(corners(*chart).size(), 16u);
    peak->clearPoints();
    // Nothing tells the chart that the points are gone: update followed by updateMeshIfDirty has
    // to pick the change up, without another setTerm or a direct updateMesh.
    chart->update(0, 0.1);
    chart->updateMeshIfDirty();
    EXPECT_TRUE(corners(*chart).empty());
    EXPECT_TRUE(indices(*chart).empty());
}

TEST_F(FuzzyChartTest, LargeTermsUseWideIndices)
{
    RefPtr<Term> term(new Term);
    for (int i = 0; i < 16400; ++i)
        term->addPoint(Point(i, i % 2));
    RefPtr<FuzzyChart> chart(new FuzzyChart(term.get()));
    chart->updateMesh();
    // 65604 vertices, more than the 65536 that two-byte indices can address, so the elements must
    // be four bytes wide.
    const std::uint32_t vertexCount = 4 * 16400 + 4;
    ASSERT_EQ(chart->getVertexBuffer()->getCount(), vertexCount);
    EXPECT_EQ(chart->indexBuffer()->getElementSize(), 4u);
    const std::vector<std::uint32_t> i = indices(*chart);
    ASSERT_EQ(i.size(), 6u * 16400 + 6);
    // The bar's quad starts at base vertexCount - 4 and its indices end in base + 3, base + 2,
    // which gives the two values expected here.
    EXPECT_EQ(i.back(), vertexCount - 2);
    EXPECT_EQ(i[i.size() - 2], vertexCount - 1);
}
