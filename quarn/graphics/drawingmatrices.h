#pragma once

namespace quarn::math {
class Matrix;
}

namespace quarn::graphics {

// The matrices of the object being drawn, as the display's matrix uniforms
// read them. The render job, which is the drawing context handed through the
// shader, begins with this record (its only base; the job has no virtual
// functions), so the context that reaches a uniform's getValue can be read as
// one. Null pointers mean
// the renderer does not track that matrix; the uniform then keeps its own.
struct DrawingMatrices
{
    const quarn::math::Matrix* modelViewMatrix = nullptr;
    const quarn::math::Matrix* modelViewProjectionMatrix = nullptr;
    const quarn::math::Matrix* viewMatrix = nullptr;
    // The projection of the camera of the drawing.
    const quarn::math::Matrix* projectionMatrix = nullptr;
};

} // namespace quarn::graphics
