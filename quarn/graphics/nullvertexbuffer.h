#pragma once

#include "quarn/graphics/vertexbuffer.h"

namespace quarn::graphics {

// The vertex buffer of the display that draws nothing: a vertex buffer in
// system memory. Its clone is a plain VertexBuffer.
class NullVertexBuffer : public VertexBuffer
{
public:
    explicit NullVertexBuffer(Usage usage) : VertexBuffer(usage) {}
};

} // namespace quarn::graphics
