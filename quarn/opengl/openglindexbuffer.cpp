#include "quarn/opengl/openglindexbuffer.h"

namespace quarn::opengl {

OpenGLIndexBuffer::OpenGLIndexBuffer(Usage usage, quarn::graphics::Display* display)
    : IndexBuffer(usage), m_device(std::make_unique<OpenGLDisplayBuffer>(usage, display, true))
{
    shareBytesWithDevice();
}

OpenGLIndexBuffer::OpenGLIndexBuffer(const OpenGLIndexBuffer& other)
    : IndexBuffer(other), m_device(std::make_unique<OpenGLDisplayBuffer>(*other.m_device))
{
    shareBytesWithDevice();
}

OpenGLIndexBuffer::~OpenGLIndexBuffer()
{
    m_device.reset();
}

quarn::graphics::IndexBuffer* OpenGLIndexBuffer::clone() const
{
    return new OpenGLIndexBuffer(*this);
}

// The device buffer reads this buffer's own bytes: the system-memory copy
// exists once.
void OpenGLIndexBuffer::shareBytesWithDevice()
{
    if (!m_device)
        return;
    if (m_device->getData() == getData() && m_device->getSizeInBytes() == getSizeInBytes() &&
        m_device->getElementSize() == getElementSize())
        return;
    m_device->setData(nullptr, 0, false);
    m_device->setElementSize(getElementSize());
    m_device->setData(getData(), getSizeInBytes(), false);
}

void OpenGLIndexBuffer::setSizeInBytes(std::uint32_t size)
{
    IndexBuffer::setSizeInBytes(size);
    shareBytesWithDevice();
}

void OpenGLIndexBuffer::setElementSize(std::uint32_t size)
{
    if (isCompiled())
        uncompile();
    if (m_device)
        m_device->setData(nullptr, 0, false);
    IndexBuffer::setElementSize(size);
    shareBytesWithDevice();
}

void* OpenGLIndexBuffer::lockImpl(int mode, std::uint32_t first, std::uint32_t count)
{
    shareBytesWithDevice();
    return m_device->lock(mode, first, count);
}

void OpenGLIndexBuffer::unlockImpl()
{
    m_device->unlock();
    IndexBuffer::unlockImpl();
}

void OpenGLIndexBuffer::compile(const quarn::graphics::VertexBuffer* layout)
{
    IndexBuffer::compile(layout);
    shareBytesWithDevice();
    m_device->compile(layout);
}

void OpenGLIndexBuffer::uncompile()
{
    if (m_device)
        m_device->uncompile();
    IndexBuffer::uncompile();
}

void OpenGLIndexBuffer::bind(int unit)
{
    m_device->bind(unit);
}

void OpenGLIndexBuffer::unbind()
{
    m_device->unbind();
}

} // namespace quarn::opengl
