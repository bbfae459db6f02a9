#pragma once

#include <cstdint>
#include <vector>

#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/texture.h"

namespace quarn::graphics {

// A render target drawing into attached textures: colour textures in the
// order they were added and at most one depth texture. Its size is that of
// its textures. The back ends bind, unbind and clear it.
class TextureRenderTarget : public RenderTarget
{
public:
    TextureRenderTarget();
    ~TextureRenderTarget() override;

    // A depth texture replaces the depth texture; any other texture is
    // appended to the colour textures. Null is ignored.
    virtual void addTexture(Texture* texture);
    void removeAllTextures() override;
    void dump(std::ostream& out) const override;

    // Null when there is none at that index.
    Texture* getColorTexture(std::size_t index = 0) const;
    Texture* getDepthTexture() const { return m_depthTexture.get(); }
    std::size_t colorTextureCount() const { return m_colorTextures.size(); }

    // The size of the first colour texture, else of the depth texture, else 0.
    std::uint32_t width() const;
    std::uint32_t height() const;

    // The face rendered into when the colour texture is a cube map (0 to 5).
    std::uint32_t getCubeFace() const { return m_cubeFace; }
    void setCubeFace(std::uint32_t face) { m_cubeFace = face; }

private:
    const Texture* sizingTexture() const;

    std::vector<TextureRefPtr> m_colorTextures;
    TextureRefPtr m_depthTexture;
    std::uint32_t m_cubeFace = 0;
};

using TextureRenderTargetRefPtr = quarn::core::RefPtr<TextureRenderTarget>;

} // namespace quarn::graphics
