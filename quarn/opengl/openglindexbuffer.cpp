/*
 * Forwards binding to the OpenGLDisplayBuffer in m_device, which the constructors create. A copy,
 * and so a clone, gets a device buffer of its own, constructed from the other's instead of shared
 * with it.
 */
#include "quarn/opengl/openglindexbuffer.h"

namespace quarn::opengl {

OpenGLIndexBuffer::OpenGLIndexBuffer(Usage usage, quarn::graphics::Display* display)
    : DeviceBackedBuffer(usage, std::make_unique<OpenGLDisplayBuffer>(usage, display, true))
{
}

OpenGLIndexBuffer::OpenGLIndexBuffer(const OpenGLIndexBuffer& other)
    : DeviceBackedBuffer(other, std::make_unique<OpenGLDisplayBuffer>(*other.m_device))
{
}

quarn::graphics::IndexBuffer* OpenGLIndexBuffer::clone() const
{
    return new OpenGLIndexBuffer(*this);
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
