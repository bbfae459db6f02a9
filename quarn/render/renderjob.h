#pragma once

#include <cstdint>

#include "quarn/graphics/drawingmatrices.h"
#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"

namespace quarn::graphics {
class IndexBuffer;
class Shader;
class VertexBuffer;
} // namespace quarn::graphics

namespace quarn::objects {
class Node;
}

namespace quarn::render {

struct RenderRequest;

// One sub-mesh to draw. It points at the visual's buffers, the material's
// compiled shader and matrices copied into the queue's pools; it owns none.
struct RenderJob : quarn::graphics::DrawingMatrices
{
    std::uint64_t sortKey = 0;
    quarn::objects::Node* node = nullptr;
    quarn::graphics::VertexBuffer* vertexBuffer = nullptr;
    quarn::graphics::IndexBuffer* indexBuffer = nullptr;
    std::int32_t first = 0;
    // -1: the index buffer's own range, or the whole vertex buffer.
    std::int32_t count = -1;
    quarn::graphics::Shader* shader = nullptr;
    const quarn::math::Matrix* modelMatrix = nullptr;
    const quarn::math::Vector* cameraPosition = nullptr;
    // Valid until the flush ends.
    const RenderRequest* request = nullptr;
    float depth = 0.0f;
};

} // namespace quarn::render
