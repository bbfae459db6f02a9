#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "quarn/graphics/image.h"
#include "tests/quarn/objects/primitivefixture.h"

namespace quarn::visuals::test {

// The primitives' display, also handing out plain images as pixel buffers
// so that textures hold pixels.
class VisualsDisplay : public quarn::objects::test::CacheReportingDisplay
{
public:
    quarn::graphics::PixelBuffer* createPixelBuffer(Usage) override { return new quarn::graphics::Image; }
};

class VisualsFixture : public quarn::objects::test::PrimitiveFixture
{
protected:
    void SetUp() override { quarn::graphics::Display::setInstance(new VisualsDisplay); }

    // Float k of vertex i, for formats read as plain floats.
    static float floatAt(quarn::objects::Visual& visual, std::uint32_t vertex, std::uint32_t k)
    {
        quarn::graphics::VertexBuffer& buffer = *visual.getVertexBuffer();
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
        return reinterpret_cast<const float*>(lock.data() + vertex * buffer.getFormat().getStride())[k];
    }
    // Byte k of vertex i.
    static std::uint8_t byteAt(quarn::objects::Visual& visual, std::uint32_t vertex, std::uint32_t k)
    {
        quarn::graphics::VertexBuffer& buffer = *visual.getVertexBuffer();
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
        return lock.data()[vertex * buffer.getFormat().getStride() + k];
    }
};

} // namespace quarn::visuals::test
