/*
 * Draws to and reads from the window itself, which OpenGL addresses as frame buffer 0. Binding
 * keeps OpenGLFrameBufferObject's record of the bound target in step with the real binding, and
 * clearing goes through the display's render state cache.
 */
#include "quarn/opengl/openglframebuffer.h"

#include <GL/gl.h>

#include <ostream>

#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplay.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/openglframebufferobject.h"

namespace quarn::opengl {

void OpenGLFrameBuffer::bind()
{
    // The entry point is null without the extension; then there is no frame-buffer object to
    // leave.
    if (glBindFramebufferEXT) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        OpenGLFrameBufferObject::forgetBound();
        const auto* caps = dynamic_cast<const OpenGLDisplayCaps*>(&m_display->getCapabilities());
        // sRGB conversion is state of the context, not of a frame buffer, so a target that
        // switched it on would otherwise leave it on for the window.
        if (caps && caps->has(OpenGLDisplayCaps::OGL_EXT_FRAMEBUFFER_SRGB))
            glDisable(GL_FRAMEBUFFER_SRGB_EXT);
    }
    const quarn::graphics::Viewport& viewport = m_display->getViewport();
    setViewport(viewport);
    // An empty viewport is recorded but not sent, so OpenGL keeps its last one.
    if (viewport.width * viewport.height > 0)
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void OpenGLFrameBuffer::unbind() {}

void OpenGLFrameBuffer::clear(std::uint32_t flags, const quarn::graphics::Color& color, float depth)
{
    OpenGLDisplay::clearBuffers(flags, color, depth, m_display->renderStateCache());
}

void OpenGLFrameBuffer::print(std::ostream& out) const
{
    const quarn::graphics::DisplayMode& mode = m_display->getCurrentMode();
    out << "OpenGL frame buffer (" << mode.width << "x" << mode.height << ", " << mode.pixelFormat.toString()
        << ")" << std::endl;
}

void OpenGLFrameBuffer::readPixels(quarn::graphics::PixelBuffer& destination)
{
    readWindowPixels(destination);
}

void OpenGLFrameBuffer::readWindowPixels(quarn::graphics::PixelBuffer& destination)
{
    const quarn::graphics::Display& display = quarn::graphics::Display::instance();
    const std::uint32_t width = display.width();
    const std::uint32_t height = display.height();
    destination.create(
        quarn::graphics::PixelBufferFormat(width, height, quarn::graphics::PixelFormat::RGB888, 0, 0, true),
        0);
    const quarn::graphics::PixelBuffer::WriteLock lock(destination, quarn::graphics::PixelBuffer::LOCK_WRITE);
    // Rows of 3-byte pixels are stored without padding: 5 pixels take 15 bytes, while the default
    // alignment of 4 would step 16 bytes a row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGB, GL_UNSIGNED_BYTE,
                 lock.bytes());
}

} // namespace quarn::opengl
