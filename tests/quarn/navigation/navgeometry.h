/*
 * Supplies the navigation tests with scene geometry held in memory. Including the header registers
 * an environment that installs the buffer display before the first test and destroys it after the
 * last. The helpers build on one another: rectangle corners and an index list go into a visual,
 * its buffers are filled at once, and a node is returned around it.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "tests/support/bufferdisplay.h"

namespace quarn::navigation::test {

// A display whose buffers live in memory, so visuals can hold geometry.
using BufferDisplay = quarn::test::BufferDisplay<>;

class BufferDisplayEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { quarn::graphics::Display::setInstance(new BufferDisplay); }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }
};

// An inline variable is one object across all the sources that include this header, so the
// environment is registered once. GoogleTest owns the pointer and deletes it.
inline ::testing::Environment* const bufferDisplayEnvironment =
    ::testing::AddGlobalTestEnvironment(new BufferDisplayEnvironment);

// A triangle list given as it is, sound or not.
class TriangleVisual : public quarn::objects::Visual
{
public:
    TriangleVisual(std::vector<float> positions, std::vector<std::uint32_t> indices)
        : m_positions(std::move(positions)), m_indices(std::move(indices))
    {
    }
    // Counts are set before the locks, because they decide how much room the copies have. Clearing
    // the submeshes first keeps a repeated update at one submesh. Indices are written unchecked,
    // so a test can pass 99 for a six-vertex list on purpose.
    void updateMesh() override
    {
        using quarn::graphics::DisplayBuffer;
        using quarn::graphics::DisplayBufferLock;
        auto* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
        vertices->setFormatFlags(quarn::graphics::VertexFormat::VF_POSITION);
        vertices->setCount(std::uint32_t(m_positions.size() / 3));
        if (!m_positions.empty()) {
            DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
            std::copy(m_positions.begin(), m_positions.end(), lock.as<float>());
        }
        clearSubMeshes();
        auto* indices = createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer();
        indices->setPrimitiveType(quarn::graphics::IndexBuffer::TRIANGLE_LIST);
        indices->setElementSize(4);
        indices->setCount(std::uint32_t(m_indices.size()));
        if (!m_indices.empty()) {
            DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
            for (std::size_t i = 0; i < m_indices.size(); ++i)
                quarn::graphics::IndexBuffer::writeIndex(lock.data(), 4, std::uint32_t(i), m_indices[i]);
        }
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new TriangleVisual(*this); }

private:
    std::vector<float> m_positions;
    std::vector<std::uint32_t> m_indices;
};

// A flat rectangle at height y from (x0, z0) to (x1, z1), two triangles.
inline std::vector<float> rectangle(float x0, float z0, float x1, float z1, float y = 0.0f)
{
    // The corners run so that triangles 0, 1, 2 and 0, 2, 3 have normals towards +y when x0 < x1
    // and z0 < z1. Recast judges walkable floor by the normal's y, so the winding matters.
    return {x0, y, z0, x0, y, z1, x1, y, z1, x1, y, z0};
}

inline quarn::core::RefPtr<quarn::objects::Node> geometryNode(std::vector<float> positions,
                                                               std::vector<std::uint32_t> indices)
{
    quarn::core::RefPtr<quarn::objects::Visual> visual = new TriangleVisual(std::move(positions), std::move(indices));
    // Fills the buffers now, so that the node's geometry is ready to be read.
    visual->updateMeshIfDirty();
    return new quarn::objects::Node(visual.get());
}

inline quarn::core::RefPtr<quarn::objects::Node> floorNode(float x0, float z0, float x1, float z1, float y = 0.0f)
{
    return geometryNode(rectangle(x0, z0, x1, z1, y), {0, 1, 2, 0, 2, 3});
}

} // namespace quarn::navigation::test
