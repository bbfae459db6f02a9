#include "quarn/graphics/texturerendertarget.h"

#include <algorithm>
#include <ostream>

#include "quarn/core/logger.h"
#include "quarn/graphics/depthtexture.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/dynamictexture.h"

namespace quarn::graphics {

namespace {

using TargetPtr = quarn::core::RefPtr<TextureRenderTarget>;

bool allowsAnySize()
{
    return Display::instance().getCapabilities().nonPowerOfTwoTextures;
}

bool tryDepth(TextureRenderTarget& target, std::int32_t width, std::int32_t height, std::uint32_t bits)
{
    TextureRefPtr texture;
    try {
        texture = new DepthTexture(bits);
        texture->create(width, height, texture->getFormat().getPixelFormat(),
                        texture->getPixelBuffer()->getFlags());
    } catch (const GraphicsException& error) {
        // A depth format the pixel buffers cannot hold is one more the
        // device does not accept.
        QUARN_LOG(LOG_DEBUG) << error.what() << std::endl;
        return false;
    }
    return target.addTextureIfSupported(texture.get());
}

// One attempt for a given bit count; for 0, 16 bits, then the back end's
// choice, then 24 bits.
bool searchDepth(TextureRenderTarget& target, std::int32_t width, std::int32_t height, std::uint32_t bits)
{
    if (bits != 0)
        return tryDepth(target, width, height, bits);
    for (std::uint32_t candidate : {16u, 0u, 24u})
        if (tryDepth(target, width, height, candidate))
            return true;
    return false;
}

[[noreturn]] void throwNoDepthFormat()
{
    QUARN_THROW(quarn::core::Exception, "Could not find a working depth texture format!");
}

} // namespace

TextureRenderTarget::~TextureRenderTarget() = default;

void TextureRenderTarget::print(std::ostream& out) const
{
    for (const TextureRefPtr& texture : m_textures)
        out << texture->toString() << std::endl;
}

void TextureRenderTarget::readPixels(PixelBuffer& destination)
{
    Texture* color = getColorTexture();
    if (!color)
        return;
    const bool keepFormat = destination.created();
    const PixelFormat format = destination.getPixelFormat();
    destination.copyFrom(*color->getPixelBuffer(), destination.getFlags());
    if (keepFormat)
        destination.setPixelFormat(format);
}

void TextureRenderTarget::addTexture(Texture* texture)
{
    if (!texture)
        return;
    const auto width = static_cast<std::int32_t>(texture->getWidth());
    const auto height = static_cast<std::int32_t>(texture->getHeight());
    // Checked before attaching, so a refused texture never joins the set.
    if (!m_textures.empty() && (width != m_width || height != m_height))
        QUARN_THROW(quarn::core::Exception, "All pixel buffers in a render target must be the same size!");
    m_textures.emplace_back(texture);
    if (m_textures.size() == 1) {
        m_width = width;
        m_height = height;
        const Viewport& viewport = getViewport();
        if (viewport.width * viewport.height <= 0)
            setViewport(Viewport(0, 0, m_width, m_height));
    }
}

void TextureRenderTarget::removeTexture(Texture* texture)
{
    const auto end = std::remove_if(m_textures.begin(), m_textures.end(),
                                    [texture](const TextureRefPtr& held) { return held.get() == texture; });
    if (end == m_textures.end())
        return;
    m_textures.erase(end, m_textures.end());
    if (m_textures.empty()) {
        setViewport(Viewport(0, 0, 0, 0));
        m_width = 0;
        m_height = 0;
    }
}

std::string TextureRenderTarget::toString() const
{
    std::string text;
    for (const TextureRefPtr& texture : m_textures) {
        if (!text.empty())
            text += "; ";
        text += texture->toString();
    }
    return text;
}

Texture* TextureRenderTarget::getColorTexture() const
{
    for (const TextureRefPtr& texture : m_textures)
        if (texture->getFormat().hasColor())
            return texture.get();
    return nullptr;
}

Texture* TextureRenderTarget::getDepthTexture() const
{
    for (const TextureRefPtr& texture : m_textures)
        if (texture->getFormat().hasChannelContent(Channel::DEPTH))
            return texture.get();
    return nullptr;
}

void TextureRenderTarget::removeAllTextures()
{
    const std::vector<TextureRefPtr> attached = m_textures;
    for (const TextureRefPtr& texture : attached)
        removeTexture(texture.get());
}

bool TextureRenderTarget::addTextureIfSupported(Texture* texture)
{
    addTexture(texture);
    setViewport(Viewport(0, 0, static_cast<std::int32_t>(texture->getWidth()),
                         static_cast<std::int32_t>(texture->getHeight())));
    if (isSupported())
        return true;
    removeTexture(texture);
    return false;
}

void TextureRenderTarget::adjustSize(std::int32_t width, std::int32_t height, std::int32_t& adjustedWidth,
                                     std::int32_t& adjustedHeight)
{
    const std::int32_t maximum = Display::instance().getCapabilities().maxRenderBufferSize;
    const auto adjust = [maximum](std::int32_t requested) {
        std::int32_t size = 2;
        if (requested >= 3)
            while (size < maximum && size < requested)
                size *= 2;
        return size;
    };
    adjustedWidth = adjust(width);
    adjustedHeight = adjust(height);
    if (adjustedWidth != width || adjustedHeight != height)
        QUARN_LOG(LOG_INFO) << "Creating render target with adjusted size: " << adjustedWidth << "x"
                            << adjustedHeight << " (requested: " << width << "x" << height << ")"
                            << std::endl;
    if (adjustedWidth <= width && adjustedHeight <= height)
        setViewport(Viewport(0, 0, width, height));
}

TextureRenderTarget* TextureRenderTarget::createTextureRenderTarget()
{
    RenderTarget* target = Display::instance().createRenderTarget();
    if (auto* textureTarget = dynamic_cast<TextureRenderTarget*>(target))
        return textureTarget;
    if (target) {
        // Adopted only to be dropped.
        const RenderTargetRefPtr other(target);
    }
    return nullptr;
}

TextureRenderTarget* TextureRenderTarget::createColorTextureRenderTarget(std::int32_t width,
                                                                         std::int32_t height)
{
    return createColorTextureRenderTarget(width, height, PixelFormat::RGB888);
}

TextureRenderTarget* TextureRenderTarget::createColorAndAlphaTextureRenderTarget(std::int32_t width,
                                                                                 std::int32_t height)
{
    return createColorTextureRenderTarget(width, height, PixelFormat::RGBA8888);
}

TextureRenderTarget* TextureRenderTarget::createColorTextureRenderTarget(std::int32_t width,
                                                                         std::int32_t height,
                                                                         const PixelFormat& format)
{
    TargetPtr target(createTextureRenderTarget());
    if (!target)
        return nullptr;
    TextureRefPtr texture(new DynamicTexture);
    std::int32_t useWidth = width;
    std::int32_t useHeight = height;
    if (!allowsAnySize())
        target->adjustSize(width, height, useWidth, useHeight);
    texture->create(useWidth, useHeight, format, texture->getPixelBuffer()->getFlags());
    if (target->addTextureIfSupported(texture.get()))
        return target.handOver();

    std::int32_t adjustedWidth = 0;
    std::int32_t adjustedHeight = 0;
    target->adjustSize(width, height, adjustedWidth, adjustedHeight);
    // A target that cannot be rendered into is refused, never handed out
    // without its texture.
    if (adjustedWidth != useWidth || adjustedHeight != useHeight) {
        texture->create(adjustedWidth, adjustedHeight, format, texture->getPixelBuffer()->getFlags());
        if (target->addTextureIfSupported(texture.get()))
            return target.handOver();
    }
    QUARN_THROW(quarn::core::Exception, "Texture render target unsupported: " + texture->toString());
}

TextureRenderTarget* TextureRenderTarget::createColorAlphaAndDepthTextureRenderTarget(std::int32_t width,
                                                                                      std::int32_t height,
                                                                                      std::uint32_t depthBits)
{
    return createColorAndDepthTextureRenderTarget(width, height, PixelFormat::RGBA8888, depthBits);
}

TextureRenderTarget* TextureRenderTarget::createColorAndDepthTextureRenderTarget(std::int32_t width,
                                                                                 std::int32_t height,
                                                                                 const PixelFormat& format,
                                                                                 std::uint32_t depthBits)
{
    TargetPtr target(createColorTextureRenderTarget(width, height, format));
    if (!target)
        return nullptr;
    if (searchDepth(*target, target->getWidth(), target->getHeight(), depthBits))
        return target.handOver();
    std::int32_t adjustedWidth = 0;
    std::int32_t adjustedHeight = 0;
    target->adjustSize(width, height, adjustedWidth, adjustedHeight);
    // The colour target already has the adjusted size when the display
    // needs powers of two: a second search there would fail alike.
    if (adjustedWidth == target->getWidth() && adjustedHeight == target->getHeight())
        throwNoDepthFormat();
    target = createColorTextureRenderTarget(adjustedWidth, adjustedHeight, format);
    if (!searchDepth(*target, target->getWidth(), target->getHeight(), depthBits))
        throwNoDepthFormat();
    return target.handOver();
}

TextureRenderTarget* TextureRenderTarget::createDepthTextureRenderTarget(std::int32_t width,
                                                                         std::int32_t height,
                                                                         std::uint32_t depthBits)
{
    TargetPtr target(createTextureRenderTarget());
    if (!target)
        return nullptr;
    std::int32_t useWidth = width;
    std::int32_t useHeight = height;
    if (!allowsAnySize())
        target->adjustSize(width, height, useWidth, useHeight);
    if (searchDepth(*target, useWidth, useHeight, depthBits))
        return target.handOver();
    std::int32_t adjustedWidth = 0;
    std::int32_t adjustedHeight = 0;
    target->adjustSize(width, height, adjustedWidth, adjustedHeight);
    if ((adjustedWidth == useWidth && adjustedHeight == useHeight) ||
        !searchDepth(*target, adjustedWidth, adjustedHeight, depthBits))
        throwNoDepthFormat();
    return target.handOver();
}

} // namespace quarn::graphics
