#pragma once

namespace quarn::math {
class Matrix;
}

namespace quarn::graphics {

// The matrices of the object being drawn, as the display's matrix uniforms
// read them. The renderer's drawing context begins with this record (it is
// its first base, and the context has no virtual functions), so the context
// that reaches a uniform's getValue can be read as one. Null pointers mean
// the renderer does not track that matrix; the uniform then keeps its own.
struct DrawingMatrices
{
    const quarn::math::Matrix* modelView = nullptr;
    const quarn::math::Matrix* modelViewProjection = nullptr;
    const quarn::math::Matrix* view = nullptr;
    // The projection of the camera of the drawing.
    const quarn::math::Matrix* projection = nullptr;
};

} // namespace quarn::graphics
