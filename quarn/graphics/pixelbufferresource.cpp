/*
 * Keeps a pixel buffer behind the resource interface, passing unload and restore on to it; the
 * methods use the pointer untested because the constructors and setPixelBuffer do not put null in
 * it.
 */
#include "quarn/graphics/pixelbufferresource.h"

#include "quarn/graphics/image.h"

namespace quarn::graphics {

PixelBufferResource::PixelBufferResource() : Resource(true), m_pixelBuffer(new Image) {}

PixelBufferResource::PixelBufferResource(Image* image) : Resource(false), m_pixelBuffer(image)
{
    // Only an image from the caller counts as loaded; the empty stand-by image does not.
    if (image)
        setLoaded();
    else
        m_pixelBuffer = new Image;
}

PixelBufferResource::~PixelBufferResource() = default;

std::uint32_t PixelBufferResource::size() const { return m_pixelBuffer->getSizeInBytes(); }

void PixelBufferResource::unloadImpl() { m_pixelBuffer->uncompile(); }

void PixelBufferResource::restoreImpl() { m_pixelBuffer->compile(nullptr); }

void PixelBufferResource::setPixelBuffer(PixelBuffer* buffer)
{
    if (buffer)
        m_pixelBuffer = buffer;
}

} // namespace quarn::graphics
