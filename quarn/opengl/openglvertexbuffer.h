#pragma once

#include <memory>

#include "quarn/graphics/vertexbuffer.h"
#include "quarn/opengl/opengldisplaybuffer.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::opengl {

// The vertex buffer of the OpenGL display. Its device buffer places the
// vertices in a buffer object or system memory; binding sets up the classic
// client arrays of the fixed-function attributes, and drawing issues the
// arrays or the elements of an index buffer.
class OpenGLVertexBuffer : public quarn::graphics::VertexBuffer
{
public:
    OpenGLVertexBuffer(Usage usage, quarn::graphics::Display* display);
    OpenGLVertexBuffer(const OpenGLVertexBuffer& other);
    ~OpenGLVertexBuffer() override;

    // The vertex buffer itself must be bound around the call.
    void draw(quarn::graphics::IndexBuffer* indices, std::uint32_t first, std::int32_t count) override;
    quarn::graphics::VertexBuffer* clone() const override;

    void setSizeInBytes(std::uint32_t size) override;
    void setElementSize(std::uint32_t size) override;
    void compile(const quarn::graphics::VertexBuffer* layout) override;
    void uncompile() override;
    void bind(int unit) override;
    void unbind() override;

    const OpenGLDisplayBuffer& getDevice() const { return *m_device; }

    // The OpenGL mode of a primitive type; points for unknown types.
    static unsigned getGLMode(std::int32_t primitiveType);
    // The OpenGL type of indices of that many bytes.
    static unsigned getGLIndexType(std::uint32_t indexSize);

protected:
    void* lockImpl(int mode, std::uint32_t first, std::uint32_t count) override;
    void unlockImpl() override;

private:
    void shareBytesWithDevice();

    quarn::graphics::Display* m_display;
    std::unique_ptr<OpenGLDisplayBuffer> m_device;
};

} // namespace quarn::opengl
