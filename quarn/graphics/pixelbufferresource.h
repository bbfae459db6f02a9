#pragma once

#include "quarn/assets/resource.h"
#include "quarn/graphics/pixelbuffer.h"

namespace quarn::graphics {

class Image;

// A resource that owns one pixel buffer; the base of textures. The display
// releases its device copy on a mode change and rebuilds it afterwards.
class PixelBufferResource : public quarn::assets::Resource
{
public:
    // Releasable, holding a new empty image.
    PixelBufferResource();
    // Not releasable, holding the image; loaded when there is one.
    explicit PixelBufferResource(Image* image);
    PixelBufferResource(const PixelBufferResource& other) = default;
    ~PixelBufferResource() override;

    quarn::core::RefCounted* data() override { return m_pixelBuffer.get(); }
    std::uint32_t size() const override;

    PixelBuffer* getPixelBuffer() const { return m_pixelBuffer.get(); }

protected:
    void unloadImpl() override;
    void restoreImpl() override;

    // Replaces the held buffer (null keeps the present one).
    void setPixelBuffer(PixelBuffer* buffer);

    PixelBufferRefPtr m_pixelBuffer;
};

} // namespace quarn::graphics
