/*
 * Sorts attached textures by kind and holds a reference to each until it is replaced or all are
 * removed. Width and height are read from the sizing texture's pixel buffer on each call, so they
 * follow a change of attachments at once.
 */
#include "quarn/graphics/texturerendertarget.h"

#include "quarn/graphics/depthtexture.h"
#include "quarn/graphics/pixelbuffer.h"

namespace quarn::graphics {

TextureRenderTarget::TextureRenderTarget()
{
    setOwnSize(true);
}

TextureRenderTarget::~TextureRenderTarget() = default;

void TextureRenderTarget::addTexture(Texture* texture)
{
    if (!texture)
        return;
    if (dynamic_cast<DepthTexture*>(texture))
        m_depthTexture = texture;
    else
        m_colorTextures.emplace_back(texture);
}

// The cube face is not reset here and carries over to the next textures.
void TextureRenderTarget::removeAllTextures()
{
    m_colorTextures.clear();
    m_depthTexture = nullptr;
}

void TextureRenderTarget::dump(std::ostream& out) const
{
    for (const TextureRefPtr& texture : m_colorTextures)
        out << texture->toString() << '\n';
    if (m_depthTexture)
        out << m_depthTexture->toString() << '\n';
}

Texture* TextureRenderTarget::getColorTexture(std::size_t index) const
{
    return index < m_colorTextures.size() ? m_colorTextures[index].get() : nullptr;
}

const Texture* TextureRenderTarget::sizingTexture() const
{
    // Colour wins even when the depth texture was attached earlier; with several colour textures,
    // the first added decides.
    if (!m_colorTextures.empty())
        return m_colorTextures.front().get();
    return m_depthTexture.get();
}

std::uint32_t TextureRenderTarget::width() const
{
    const Texture* texture = sizingTexture();
    // Zero also covers a sizing texture that has no pixel buffer.
    return texture && texture->getPixelBuffer() ? texture->getPixelBuffer()->getWidth() : 0;
}

std::uint32_t TextureRenderTarget::height() const
{
    const Texture* texture = sizingTexture();
    return texture && texture->getPixelBuffer() ? texture->getPixelBuffer()->getHeight() : 0;
}

} // namespace quarn::graphics
