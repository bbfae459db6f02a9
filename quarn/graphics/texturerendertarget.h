#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/texture.h"

namespace quarn::graphics {

class PixelFormat;

// A render target whose colour and depth outputs are textures of one common
// size. The back end binds, clears and tests support; this class keeps the
// attached textures and builds the usual colour, colour-and-depth and depth
// targets, falling back to power-of-two sizes and searching a depth format
// the device accepts.
class TextureRenderTarget : public RenderTarget
{
public:
    TextureRenderTarget() { setOwnSize(true); }
    ~TextureRenderTarget() override;

    // One line per attached texture.
    void print(std::ostream& out) const override;
    // The colour texture's pixels, converted to the destination's format with
    // its own creation flags; nothing without a colour texture.
    void readPixels(PixelBuffer& destination) override;

    // Null is ignored. The first texture fixes the common size (and the
    // viewport, unless one with an area was set); a texture of another size
    // throws and is not attached.
    virtual void addTexture(Texture* texture);
    // Every occurrence goes; the last one resets the size and the viewport.
    virtual void removeTexture(Texture* texture);
    virtual void setCubeMapFace(std::int32_t face) { m_cubeMapFace = face; }
    // Whether the device can render into the present attachment set.
    virtual bool isSupported() const = 0;
    // The attached textures' texts joined by "; ".
    virtual std::string toString() const;

    // The first attached texture with a colour channel, else null.
    Texture* getColorTexture() const;
    // The first attached texture with a depth channel, else null.
    Texture* getDepthTexture() const;
    void removeAllTextures() override;

    const std::vector<TextureRefPtr>& getTextures() const { return m_textures; }
    std::int32_t getWidth() const { return m_width; }
    std::int32_t getHeight() const { return m_height; }
    std::int32_t getCubeMapFace() const { return m_cubeMapFace; }

    // The factories return new targets with no reference held, or null when
    // the display makes no texture render targets.
    static TextureRenderTarget* createTextureRenderTarget();
    static TextureRenderTarget* createColorTextureRenderTarget(std::int32_t width, std::int32_t height);
    static TextureRenderTarget* createColorTextureRenderTarget(std::int32_t width, std::int32_t height,
                                                               const PixelFormat& format);
    static TextureRenderTarget* createColorAndAlphaTextureRenderTarget(std::int32_t width,
                                                                       std::int32_t height);
    static TextureRenderTarget* createColorAlphaAndDepthTextureRenderTarget(std::int32_t width,
                                                                            std::int32_t height,
                                                                            std::uint32_t depthBits);
    static TextureRenderTarget* createColorAndDepthTextureRenderTarget(std::int32_t width,
                                                                       std::int32_t height,
                                                                       const PixelFormat& format,
                                                                       std::uint32_t depthBits);
    static TextureRenderTarget* createDepthTextureRenderTarget(std::int32_t width, std::int32_t height,
                                                               std::uint32_t depthBits);

    // Attaches the texture, fits the viewport to it and asks isSupported;
    // a refused texture is removed again.
    bool addTextureIfSupported(Texture* texture);
    // The smallest powers of two, at least 2, not below the request and not
    // doubled past the device's largest render target; logged when they
    // differ. When neither exceeds its request the viewport becomes the
    // requested size.
    void adjustSize(std::int32_t width, std::int32_t height, std::int32_t& adjustedWidth,
                    std::int32_t& adjustedHeight);

protected:
    std::vector<TextureRefPtr> m_textures;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_cubeMapFace = 0;
};

using TextureRenderTargetRefPtr = quarn::core::RefPtr<TextureRenderTarget>;

} // namespace quarn::graphics
