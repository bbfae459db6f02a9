#pragma once

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/nullvertexbuffer.h"
#include "tests/support/bufferdisplay.h"

namespace quarn::graphics::test {

// A display that draws nothing but keeps vertex and index buffers in system
// memory, so device objects can be saved and loaded.
using BufferDisplay = quarn::test::BufferDisplay<quarn::graphics::NullVertexBuffer>;

} // namespace quarn::graphics::test
