/*
 * Turns plain arrays into drawable geometry for the benchmarks: a visual keeps its positions and
 * indices in public vectors and, on a mesh update, copies them into one static vertex buffer and
 * the index buffer of a single submesh. Fill the vectors before that update; later edits reach the
 * buffers only when updateMesh runs again.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "quarn/graphics/displaybuffer.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "tests/support/bufferdisplay.h"

namespace quarn::bench {

// A display without a device that still hands out system-memory buffers, so
// visuals build their meshes.
using BufferDisplay = quarn::test::BufferDisplay<>;

// A visual drawing one triangle list: three floats a position, 32-bit indices.
class TriangleMeshVisual : public quarn::objects::Visual
{
public:
    TriangleMeshVisual() = default;
    TriangleMeshVisual(std::vector<float> positionList, std::vector<std::uint32_t> indexList)
        : positions(std::move(positionList)), indices(std::move(indexList))
    {
    }
    void updateMesh() override
    {
        using quarn::graphics::DisplayBuffer;
        auto* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
        vertices->setFormatFlags(quarn::graphics::VertexFormat::VF_POSITION);
        // The list length has to be a multiple of 3: 12 floats give 4 vertices, and the copy below
        // writes every float, counted or not.
        vertices->setCount(std::uint32_t(positions.size() / 3));
        {
            quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
            std::copy(positions.begin(), positions.end(), lock.as<float>());
        }
        // Old submeshes go first, so that a second update replaces the triangle list instead of
        // adding another.
        clearSubMeshes();
        auto* list = createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer();
        list->setPrimitiveType(quarn::graphics::IndexBuffer::TRIANGLE_LIST);
        // Four bytes match the std::uint32_t elements written through the lock below.
        list->setElementSize(4);
        list->setCount(std::uint32_t(indices.size()));
        quarn::graphics::DisplayBufferLock lock(*list, quarn::core::BufferBase::LOCK_WRITE);
        std::copy(indices.begin(), indices.end(), lock.as<std::uint32_t>());
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new TriangleMeshVisual(*this); }

    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
};

} // namespace quarn::bench
