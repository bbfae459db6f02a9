/*
 * Renders to textures by drawing into the window's frame buffer and copying the result on
 * unbind(). One static pointer records the bound target, so bind() first finishes the previous
 * target, whose picture the next drawing would overwrite. Clearing and reading act on the window
 * directly, so between bind() and unbind() they see the picture in progress.
 */
#include "quarn/opengl/openglcopyteximagerendertarget.h"

#include <GL/gl.h>

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/opengl/opengldisplay.h"
#include "quarn/opengl/openglframebuffer.h"
#include "quarn/opengl/openglpixelbuffer.h"

namespace quarn::opengl {

namespace {

// Not owned; the destructor resets it.
OpenGLCopyTexImageRenderTarget* s_bound = nullptr;

} // namespace

OpenGLCopyTexImageRenderTarget::~OpenGLCopyTexImageRenderTarget()
{
    // A target that goes away makes no copy any more.
    if (s_bound == this)
        s_bound = nullptr;
}

OpenGLCopyTexImageRenderTarget* OpenGLCopyTexImageRenderTarget::getBound()
{
    return s_bound;
}

void OpenGLCopyTexImageRenderTarget::bind()
{
    // Binding the bound target again makes no copy.
    if (s_bound && s_bound != this)
        s_bound->unbind();
    s_bound = this;
}

void OpenGLCopyTexImageRenderTarget::unbind()
{
    for (const quarn::graphics::TextureRefPtr& texture : m_textures) {
        auto* buffer = dynamic_cast<OpenGLPixelBuffer*>(texture->getPixelBuffer());
        if (!buffer)
            continue;
        if (!buffer->isCompiled())
            buffer->compile(nullptr);
        buffer->bind(0);
        // A cube map is bound as a whole but copied one face at a time: face 0 is positive x, face
        // 3 negative y. The copy starts at the window's lower left corner, so the picture must be
        // drawn there.
        const unsigned target = buffer->getTarget() == GL_TEXTURE_CUBE_MAP
                                    ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + m_cubeMapFace
                                    : buffer->getTarget();
        // The texture's own internal format: a depth texture takes the depth
        // buffer, an RGBA one keeps the alpha.
        glCopyTexImage2D(target, 0, buffer->getGLFormat().internalFormat, 0, 0,
                         static_cast<GLsizei>(buffer->getWidth()), static_cast<GLsizei>(buffer->getHeight()),
                         0);
        buffer->unbind();
    }
    if (s_bound == this)
        s_bound = nullptr;
}

void OpenGLCopyTexImageRenderTarget::clear(std::uint32_t flags, const quarn::graphics::Color& color,
                                           float depth)
{
    OpenGLDisplay::clearBuffers(flags, color, depth, quarn::graphics::Display::instance().renderStateCache());
}

void OpenGLCopyTexImageRenderTarget::readPixels(quarn::graphics::PixelBuffer& destination)
{
    OpenGLFrameBuffer::readWindowPixels(destination);
}

} // namespace quarn::opengl
