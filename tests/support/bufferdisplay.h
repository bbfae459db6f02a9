#pragma once

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::test {

// The null display hands out no buffers; programs that build, split,
// serialize or read back meshes without a window need buffers that keep
// their contents in memory. Vertices names the vertex buffer class, for
// files that record it.
template <class Vertices = quarn::graphics::VertexBuffer>
class BufferDisplay : public quarn::graphics::NullDisplay
{
public:
    quarn::graphics::VertexBuffer* createVertexBuffer(Usage usage) override { return new Vertices(usage); }
    quarn::graphics::IndexBuffer* createIndexBuffer(Usage usage) override
    {
        return new quarn::graphics::IndexBuffer(usage);
    }
};

} // namespace quarn::test
