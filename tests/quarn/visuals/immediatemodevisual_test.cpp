/*
 * Drives ImmediateModeVisual through whole frames: vertices are added to batches, commit hands a
 * batch's pending vertices over for drawing, and updateMeshIfDirty writes the committed ones,
 * batch after batch, into one vertex buffer. A batch then draws a start and a count kept in its
 * sub-mesh's index buffer, which holds no indices. Beyond these ranges the tests look at the
 * packed vertex bytes, the fixed bounds and what a clone takes over.
 */
#include "quarn/visuals/immediatemodevisual.h"

#include "quarn/graphics/indexbuffer.h"
#include "tests/quarn/visuals/visualsfixture.h"

namespace quarn::visuals::test {
namespace {

using quarn::graphics::Color;
using quarn::graphics::IndexBuffer;
using quarn::math::Vector;
using Batch = ImmediateModeVisual::Batch;

class ImmediateModeVisualTest : public VisualsFixture
{
protected:
    // Vertex i lies at x + i, so a position read back from the shared buffer tells which batch
    // wrote it when the batches start at different x.
    void addVertices(Batch* batch, int count, float x = 0.0f)
    {
        for (int i = 0; i < count; ++i)
            m_visual->addVertex(Color(1, 0, 0, 1), Vector(x + float(i), 0, 0), batch);
    }
    // Commits every batch and refreshes the buffer.
    void endFrame()
    {
        for (const auto& batch : m_visual->getBatches())
            m_visual->commit(batch.get());
        // The refresh depends on this flag; it is raised after the commits so that the rebuilt
        // buffer holds what they handed over.
        m_visual->raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
        m_visual->updateMeshIfDirty();
    }
    static std::pair<std::uint32_t, std::int32_t> range(Batch* batch)
    {
        IndexBuffer* indices = batch->getSubMesh()->getIndexBuffer();
        return {indices->getStart(), indices->getRangeCount()};
    }

    ImmediateModeVisualRefPtr m_visual{new ImmediateModeVisual};
};

TEST_F(ImmediateModeVisualTest, BatchesDrawConsecutiveSlicesOfOneBuffer)
{
    Batch* lines = m_visual->begin(IndexBuffer::LINE_LIST);
    Batch* points = m_visual->begin(IndexBuffer::POINT_LIST);
    EXPECT_EQ(lines->getSubMesh()->getIndexBuffer()->getPrimitiveType(), IndexBuffer::LINE_LIST);
    EXPECT_EQ(m_visual->getSubMeshes().size(), 2u);
    addVertices(lines, 4);
    addVertices(points, 6, 10.0f);
    endFrame();
    EXPECT_EQ(range(lines), (std::pair<std::uint32_t, std::int32_t>(0, 4)));
    EXPECT_EQ(range(points), (std::pair<std::uint32_t, std::int32_t>(4, 6)));
    EXPECT_EQ(lines->getSubMesh()->getIndexBuffer()->getIndexCount(), 0u) << "no indices, only the range";
    ASSERT_EQ(m_visual->getVertexBuffer()->getVertexCount(), 10u);
    // Position takes bytes 0 to 11, colour 12 to 15 and texture coordinates 16 to 23; the offsets
    // 12 and 13 below are the red and green of vertex 4.
    EXPECT_EQ(m_visual->getVertexBuffer()->getFormat().getStride(), 24u);
    EXPECT_VEC3(attribute(*m_visual, 3, quarn::graphics::VertexFormat::SLOT_POSITION), 3.0f, 0.0f, 0.0f);
    EXPECT_VEC3(attribute(*m_visual, 4, quarn::graphics::VertexFormat::SLOT_POSITION), 10.0f, 0.0f, 0.0f);
    EXPECT_EQ(byteAt(*m_visual, 4, 12), 255);
    EXPECT_EQ(byteAt(*m_visual, 4, 13), 0);
}

TEST_F(ImmediateModeVisualTest, OnlyCommittedVerticesAreDrawn)
{
    Batch* lines = m_visual->begin(IndexBuffer::LINE_LIST);
    addVertices(lines, 2);
    endFrame();
    addVertices(lines, 4);
    m_visual->raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
    m_visual->updateMeshIfDirty();
    EXPECT_EQ(range(lines).second, 2) << "added after the commit, not drawn yet";
    EXPECT_EQ(lines->getPending().size(), 4u);

    endFrame();
    EXPECT_EQ(range(lines).second, 4);
    EXPECT_TRUE(lines->getPending().empty());

    // Nothing was added since the last commit, so an empty list replaces the four committed
    // vertices instead of leaving them drawn.
    endFrame();
    EXPECT_EQ(range(lines).second, 0) << "a frame without vertices draws nothing";
    EXPECT_EQ(m_visual->getVertexBuffer()->getVertexCount(), 4u) << "the buffer keeps its size";
}

TEST_F(ImmediateModeVisualTest, ColoursRoundToTheNearestByte)
{
    Batch* lines = m_visual->begin(IndexBuffer::LINE_LIST);
    m_visual->addVertex(Color(0.5f, 1.0f, 0.0f, 0.2f), Vector(1, 2, 3), lines);
    endFrame();
    // 0.5 * 255 is 127.5 and goes up to 128, where cutting off the fraction would give 127; 0.2 *
    // 255 is 51.
    const std::uint8_t expected[4] = {128, 255, 0, 51};
    for (std::uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ(byteAt(*m_visual, 0, 12 + k), expected[k]) << k;
    EXPECT_EQ(floatAt(*m_visual, 0, 4), 0.0f) << "texture coordinate (0, 0)";
    EXPECT_EQ(floatAt(*m_visual, 0, 5), 0.0f);
}

TEST_F(ImmediateModeVisualTest, FixedBoundsKeepItFromBeingCulled)
{
    // No batch is opened and no vertex added, so these bounds are constants rather than computed
    // from content.
    EXPECT_EQ(m_visual->boundingSphereRadius(), 20000.0f);
    EXPECT_VEC3(m_visual->boundingSphereCenter(), 0.0f, 0.0f, 0.0f);
    Vector minimum, maximum;
    m_visual->getExtent(minimum, maximum);
    EXPECT_VEC3(minimum, -20000.0f, -20000.0f, -20000.0f);
    EXPECT_VEC3(maximum, 20000.0f, 20000.0f, 20000.0f);
}

TEST_F(ImmediateModeVisualTest, ACopyOpensTheSameBatchesWithoutVertices)
{
    Batch* lines = m_visual->begin(IndexBuffer::LINE_LIST);
    m_visual->begin(IndexBuffer::TRIANGLE_LIST);
    addVertices(lines, 2);
    endFrame();
    ImmediateModeVisualRefPtr copy(static_cast<ImmediateModeVisual*>(m_visual->clone()));
    ASSERT_EQ(copy->getBatches().size(), 2u);
    EXPECT_EQ(copy->getBatches()[1]->getSubMesh()->getIndexBuffer()->getPrimitiveType(), IndexBuffer::TRIANGLE_LIST);
    EXPECT_TRUE(copy->getBatches()[0]->getCommitted().empty());
    // A LINE_LIST batch opened with begin does not count as the copy's line batch.
    EXPECT_EQ(copy->getLineBatch(), nullptr);
}

} // namespace
} // namespace quarn::visuals::test
