#pragma once

#include <memory>

#include "quarn/graphics/indexbuffer.h"
#include "quarn/opengl/opengldisplaybuffer.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::opengl {

// The index buffer of the OpenGL display, drawn through the OpenGL vertex
// buffer, which compiles it with itself as the layout: the vertices decide
// whether the indices get a buffer object.
class OpenGLIndexBuffer : public quarn::graphics::IndexBuffer
{
public:
    OpenGLIndexBuffer(Usage usage, quarn::graphics::Display* display);
    OpenGLIndexBuffer(const OpenGLIndexBuffer& other);
    ~OpenGLIndexBuffer() override;

    quarn::graphics::IndexBuffer* clone() const override;

    void setSizeInBytes(std::uint32_t size) override;
    void setElementSize(std::uint32_t size) override;
    void compile(const quarn::graphics::VertexBuffer* layout) override;
    void uncompile() override;
    void bind(int unit) override;
    void unbind() override;

    const OpenGLDisplayBuffer& getDevice() const { return *m_device; }

protected:
    void* lockImpl(int mode, std::uint32_t first, std::uint32_t count) override;
    void unlockImpl() override;

private:
    void shareBytesWithDevice();

    std::unique_ptr<OpenGLDisplayBuffer> m_device;
};

} // namespace quarn::opengl
