#pragma once

#include "quarn/graphics/rendertarget.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::opengl {

// The window's own frame buffer as a render target: binding it ends drawing
// into any frame-buffer object and restores the display's viewport.
class OpenGLFrameBuffer : public quarn::graphics::RenderTarget
{
public:
    explicit OpenGLFrameBuffer(quarn::graphics::Display* display) : m_display(display) {}

    void bind() override;
    void unbind() override;
    void clear(std::uint32_t flags, const quarn::graphics::Color& color, float depth) override;
    // "OpenGL frame buffer (" size ", " pixel format ")".
    void print(std::ostream& out) const override;
    void readPixels(quarn::graphics::PixelBuffer& destination) override;

    // The display's colour buffer as RGB888 of the display's size, rows
    // bottom-up as OpenGL reads them and marked so.
    static void readWindowPixels(quarn::graphics::PixelBuffer& destination);

private:
    quarn::graphics::Display* m_display;
};

} // namespace quarn::opengl
