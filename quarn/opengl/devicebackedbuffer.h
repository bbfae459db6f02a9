#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "quarn/opengl/opengldisplaybuffer.h"

namespace quarn::graphics {
class VertexBuffer;
}

namespace quarn::opengl {

// The part the OpenGL vertex and index buffers share: a device buffer that
// places the bytes in a buffer object or system memory and reads this
// buffer's own bytes, so the system-memory copy exists once.
template <class Base>
class DeviceBackedBuffer : public Base
{
public:
    void setSizeInBytes(std::uint32_t size) override
    {
        Base::setSizeInBytes(size);
        shareBytesWithDevice();
    }
    void setElementSize(std::uint32_t size) override
    {
        if (this->isCompiled())
            uncompile();
        if (m_device)
            m_device->setData(nullptr, 0, false);
        Base::setElementSize(size);
        shareBytesWithDevice();
    }
    void compile(const quarn::graphics::VertexBuffer* layout) override
    {
        Base::compile(layout);
        shareBytesWithDevice();
        try {
            m_device->compile(layout);
        } catch (...) {
            // Without its device copy the buffer is not compiled: the next
            // bind tries again instead of drawing from nothing.
            Base::uncompile();
            throw;
        }
    }
    void uncompile() override
    {
        if (m_device)
            m_device->uncompile();
        Base::uncompile();
    }

    const OpenGLDisplayBuffer& getDevice() const { return *m_device; }

protected:
    DeviceBackedBuffer(typename Base::Usage usage, std::unique_ptr<OpenGLDisplayBuffer> device)
        : Base(usage), m_device(std::move(device))
    {
        shareBytesWithDevice();
    }
    DeviceBackedBuffer(const DeviceBackedBuffer& other, std::unique_ptr<OpenGLDisplayBuffer> device)
        : Base(other), m_device(std::move(device))
    {
        shareBytesWithDevice();
    }
    // The device goes before the base's bytes it reads.
    ~DeviceBackedBuffer() override { m_device.reset(); }

    void* lockImpl(int mode, std::uint32_t first, std::uint32_t count) override
    {
        shareBytesWithDevice();
        return m_device->lock(mode, first, count);
    }
    void unlockImpl() override
    {
        m_device->unlock();
        Base::unlockImpl();
    }

    std::unique_ptr<OpenGLDisplayBuffer> m_device;

private:
    void shareBytesWithDevice()
    {
        if (!m_device)
            return;
        if (m_device->getData() == this->getData() && m_device->getSizeInBytes() == this->getSizeInBytes() &&
            m_device->getElementSize() == this->getElementSize())
            return;
        m_device->setData(nullptr, 0, false);
        m_device->setElementSize(this->getElementSize());
        m_device->setData(this->getData(), this->getSizeInBytes(), false);
    }
};

} // namespace quarn::opengl
