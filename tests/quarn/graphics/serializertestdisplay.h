#pragma once

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/nullvertexbuffer.h"

namespace quarn::graphics::test {

// A display that draws nothing but keeps vertex and index buffers in system
// memory, so device objects can be saved and loaded.
class BufferDisplay : public NullDisplay
{
public:
    VertexBuffer* createVertexBuffer(Usage usage) override { return new NullVertexBuffer(usage); }
    IndexBuffer* createIndexBuffer(Usage usage) override { return new IndexBuffer(usage); }
};

} // namespace quarn::graphics::test
