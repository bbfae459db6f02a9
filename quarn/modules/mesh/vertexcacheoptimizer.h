#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "quarn/visuals/topologymodifier.h"

namespace quarn::mesh {

// Reorders the triangles of every sub-mesh so that consecutive triangles
// reuse the vertices a simulated least-recently-used cache still holds: a
// greedy choice by a score that favours cached vertices and vertices with
// few triangles left. The output is a triangle list in the source's index
// size; every triangle keeps its corner order and so its winding.
class VertexCacheOptimizer : public quarn::visuals::TopologyModifier
{
public:
    // Index buffers of more indices than the limit are left alone; 0 means
    // no limit.
    explicit VertexCacheOptimizer(std::uint32_t maxIndexCount = 0);
    ~VertexCacheOptimizer() override;

    void apply(quarn::objects::Visual& visual) override;

    // The triangle order for a list of corners (three per triangle), as
    // triangle numbers. Every corner must be below the vertex count.
    static std::vector<std::uint32_t> optimize(const std::vector<std::uint32_t>& corners, std::uint32_t vertexCount);

    static constexpr int CACHE_SIZE = 24;

protected:
    bool modifyIndexBuffer(quarn::graphics::IndexBuffer* indices) override;

private:
    class State;

    std::uint32_t m_maxIndexCount;
    // Of the visual being modified: indices at or above it are refused, so a
    // stray index never sizes the vertex records.
    std::uint32_t m_vertexCount = 0;
};

using VertexCacheOptimizerRefPtr = quarn::core::RefPtr<VertexCacheOptimizer>;

} // namespace quarn::mesh
