#pragma once

#include "quarn/graphics/indexbuffer.h"
#include "quarn/opengl/devicebackedbuffer.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::opengl {

// The index buffer of the OpenGL display, drawn through the OpenGL vertex
// buffer, which compiles it with itself as the layout: the vertices decide
// whether the indices get a buffer object.
class OpenGLIndexBuffer : public DeviceBackedBuffer<quarn::graphics::IndexBuffer>
{
public:
    OpenGLIndexBuffer(Usage usage, quarn::graphics::Display* display);
    OpenGLIndexBuffer(const OpenGLIndexBuffer& other);

    quarn::graphics::IndexBuffer* clone() const override;

    void bind(int unit) override;
    void unbind() override;
};

} // namespace quarn::opengl
