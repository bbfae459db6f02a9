#pragma once

#include "quarn/graphics/vertexbuffer.h"
#include "quarn/opengl/devicebackedbuffer.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::opengl {

// The vertex buffer of the OpenGL display. Its device buffer places the
// vertices in a buffer object or system memory; binding sets up the classic
// client arrays of the fixed-function attributes, and drawing issues the
// arrays or the elements of an index buffer.
class OpenGLVertexBuffer : public DeviceBackedBuffer<quarn::graphics::VertexBuffer>
{
public:
    OpenGLVertexBuffer(Usage usage, quarn::graphics::Display* display);
    OpenGLVertexBuffer(const OpenGLVertexBuffer& other);

    // The vertex buffer itself must be bound around the call.
    void draw(quarn::graphics::IndexBuffer* indices, std::uint32_t first, std::int32_t count) override;
    quarn::graphics::VertexBuffer* clone() const override;

    void bind(int unit) override;
    void unbind() override;

    // The OpenGL mode of a primitive type; points for unknown types.
    static unsigned getGLMode(std::int32_t primitiveType);
    // The OpenGL type of indices of that many bytes.
    static unsigned getGLIndexType(std::uint32_t indexSize);
};

} // namespace quarn::opengl
