/*
 * Creates a square texture for dynamic use and creates its contents again when another resolution
 * is chosen.
 */
#include "quarn/graphics/dynamictexture.h"

#include "quarn/graphics/display.h"

namespace quarn::graphics {

DynamicTexture::DynamicTexture() : DynamicTexture(PixelFormat::RGB888) {}

DynamicTexture::DynamicTexture(const PixelFormat& format)
    : Texture(Display::instance(), DisplayBufferUsageContainer::USAGE_DYNAMIC)
{
    // The member initialiser has already set m_resolution to 4, so the edge is 1 << 9 = 512.
    const std::uint32_t edge = edgeLength(m_resolution);
    create(PixelBufferFormat(edge, edge, format), PixelBuffer::FLAG_NO_MIPMAPS | FLAG_CLAMP_LINEAR);
}

void DynamicTexture::setResolution(std::int32_t resolution)
{
    // Checked before anything changes, so a rejected value leaves the texture as it was.
    if (resolution < R_64X64 || resolution > R_4096X4096)
        QUARN_THROW(GraphicsException, "Invalid dynamic texture resolution " + std::to_string(resolution) +
                                           " (1 to 7 allowed)");
    // Asking for the present resolution keeps the contents, since create is not reached.
    if (resolution == m_resolution)
        return;
    m_resolution = resolution;
    const std::uint32_t edge = edgeLength(resolution);
    create(PixelBufferFormat(edge, edge, m_format.getPixelFormat()), m_pixelBuffer->getFlags());
}

} // namespace quarn::graphics
