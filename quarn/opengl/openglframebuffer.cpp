#include "quarn/opengl/openglframebuffer.h"

#include "quarn/graphics/display.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplay.h"

namespace quarn::opengl {

void OpenGLFrameBuffer::bind()
{
    if (glBindFramebufferEXT)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    const quarn::graphics::Viewport& viewport = m_display->getViewport();
    setViewport(viewport);
    if (viewport.width * viewport.height > 0)
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void OpenGLFrameBuffer::unbind() {}

void OpenGLFrameBuffer::clear(std::uint32_t flags, const quarn::graphics::Color& color, float depth)
{
    OpenGLDisplay::clearBuffers(flags, color, depth, m_display->renderStateCache());
}

} // namespace quarn::opengl
