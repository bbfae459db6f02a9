#pragma once

#include <cstdint>
#include <vector>

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/math/vector.h"
#include "quarn/objects/visual.h"

namespace quarn::objects {
class Mesh;
}

namespace quarn::visuals {

// Indoor geometry with precomputed visibility: a binary space partition
// finds the camera's leaf cell, a potentially-visible-set table says which
// clusters can be seen from its cluster, and only the surfaces of visible
// cells are queued, without frustum tests. The cells also carry convex
// pieces for collision shapes. The visual is filled from outside; its
// vertices live in the visual's vertex buffer.
class BSPTreeVisual : public quarn::objects::Visual
{
public:
    struct Plane
    {
        quarn::math::Vector normal;
        float distance = 0.0f;
    };
    // A split: children of 0 or more are nodes, negative ones ~(cell index).
    struct TreeNode
    {
        Plane plane;
        std::int32_t front = 0;
        std::int32_t back = 0;
    };
    struct Cell
    {
        // Bit of the visibility table; negative for none.
        std::int32_t cluster = -1;
        std::int32_t firstSurfaceReference = 0;
        std::int32_t surfaceReferenceCount = 0;
        // Convex pieces, each a set of bounding planes.
        std::vector<std::vector<Plane>> pieces;
    };
    struct Surface
    {
        std::int32_t firstIndex = 0;
        std::int32_t indexCount = 0;
        quarn::graphics::IndexBufferRefPtr indexBuffer;
        quarn::graphics::ShaderRefPtr shader;
        float extra[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };
    // Row r, bit b set: cluster b can be seen from cluster r.
    using VisibilityRow = std::vector<std::uint32_t>;

    BSPTreeVisual() = default;
    // Copies every table; shares buffers and shaders.
    BSPTreeVisual(const BSPTreeVisual& other);

    void updateMesh() override {}
    void addToRenderQueue(quarn::render::RenderRequest& request) override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new BSPTreeVisual(*this); }

    // The cell of the leaf the point lies in; -1 when the tree leads
    // nowhere (a child past the nodes, or a walk longer than the tree).
    std::int32_t locateCell(const quarn::math::Vector& point) const;
    // A new mesh sharing this visual's vertices, with one sub-mesh per
    // surface shader holding the surfaces' indices, read from the first
    // sub-mesh's index buffer, in surface order.
    quarn::objects::Mesh* convertToMesh();

    std::int32_t getRoot() const { return m_root; }
    void setRoot(std::int32_t root) { m_root = root; }
    std::vector<TreeNode>& nodes() { return m_nodes; }
    std::vector<Cell>& cells() { return m_cells; }
    std::vector<Surface>& surfaces() { return m_surfaces; }
    std::vector<VisibilityRow>& visibility() { return m_visibility; }
    std::vector<std::int32_t>& surfaceReferences() { return m_surfaceReferences; }
    std::vector<std::int32_t>& extraData() { return m_extra; }

private:
    bool cellVisible(const Cell& cell, std::int32_t cameraCluster) const;

    std::int32_t m_root = 0;
    std::vector<TreeNode> m_nodes;
    std::vector<Cell> m_cells;
    std::vector<Surface> m_surfaces;
    // Scratch of addToRenderQueue: one bit per surface.
    std::vector<std::uint32_t> m_surfaceBits;
    // Carried along with the visual, read nowhere here.
    std::vector<std::int32_t> m_extra;
    std::vector<VisibilityRow> m_visibility;
    std::vector<std::int32_t> m_surfaceReferences;
};

using BSPTreeVisualRefPtr = quarn::core::RefPtr<BSPTreeVisual>;

} // namespace quarn::visuals
