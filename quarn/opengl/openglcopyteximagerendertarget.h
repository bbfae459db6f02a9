#pragma once

#include "quarn/graphics/texturerendertarget.h"

namespace quarn::opengl {

// Draws into the window's frame buffer and copies it into the textures when
// unbound: the target of drivers without frame-buffer objects. Each texture
// receives the copy in its own internal format, so depth textures get the
// depth buffer.
class OpenGLCopyTexImageRenderTarget : public quarn::graphics::TextureRenderTarget
{
public:
    OpenGLCopyTexImageRenderTarget() = default;
    ~OpenGLCopyTexImageRenderTarget() override;

    // Makes the copy of another bound copy target first.
    void bind() override;
    // Copies the frame buffer into every attached texture.
    void unbind() override;
    void clear(std::uint32_t flags, const quarn::graphics::Color& color, float depth) override;
    // The window's pixels, as the window frame buffer gives them.
    void readPixels(quarn::graphics::PixelBuffer& destination) override;
    bool isSupported() const override { return true; }

    // The copy target bound now, or null.
    static OpenGLCopyTexImageRenderTarget* getBound();
};

} // namespace quarn::opengl
