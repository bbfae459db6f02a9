#pragma once

#include "quarn/graphics/texturestate.h"

namespace quarn::opengl {

class OpenGLDisplay;

// Binds the units' textures with their filters, wrapping, coordinate
// generation, environment mode and matrix. Only the texture units the
// device has are touched.
class OpenGLTextureState : public quarn::graphics::TextureState
{
public:
    OpenGLTextureState(quarn::graphics::RenderStateCache* cache, OpenGLDisplay* display)
        : TextureState(cache), m_display(display)
    {
    }
    OpenGLTextureState(const OpenGLTextureState&) = default;
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLTextureState(*this); }

    // The OpenGL environment mode; GL_MODULATE for unknown values.
    static unsigned getGLTextureMode(std::uint8_t mode);

private:
    OpenGLDisplay* m_display;
};

} // namespace quarn::opengl
