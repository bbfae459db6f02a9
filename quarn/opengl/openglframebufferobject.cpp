/*
 * Lets OpenGL draw into textures by keeping a frame-buffer object for each target and rebuilding
 * it when its textures change. bind builds through Impl::create if there is no name yet, checks
 * completeness and then records the target in s_bound, which later binds, unbinds and releases
 * consult. Each pixel buffer carries its own attachment point, and these points are reset together
 * with the OpenGL names. Impl also listens to the display and drops everything when it closes, so
 * that the next bind starts afresh.
 */
#include "quarn/opengl/openglframebufferobject.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <vector>

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaylistener.h"
#include "quarn/opengl/errortext.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplay.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/openglpixelbuffer.h"

namespace quarn::opengl {

using quarn::graphics::Display;
using quarn::graphics::Texture;
using quarn::graphics::TextureRefPtr;

namespace {

// Shared by all targets and not owning. Code that binds frame buffer 0 by other means than unbind
// has to call forgetBound, or the next bind of this target returns early.
OpenGLFrameBufferObject* s_bound = nullptr;

constexpr unsigned MAX_COLOR_ATTACHMENTS = 16;

std::string describeError(unsigned code, const quarn::graphics::TextureRenderTarget& target)
{
    return getErrorText(code) + " (" + target.toString() + ")";
}

#define QUARN_THROW_FBO(code, target)                                                                        \
    throw FBOException("OpenGL FBO error: " + describeError(code, target), QUARN_SOURCE_POSITION)

// glGetError hands out a recorded error and clears it, so the error thrown here may stem from an
// earlier call than the last one.
void throwPendingError(const quarn::graphics::TextureRenderTarget& target)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        QUARN_THROW_FBO(error, target);
}

// Null when there is no display or it is not an OpenGL one; hasCap then answers false and the
// optional features are skipped.
const OpenGLDisplayCaps* openGLCaps()
{
    if (!Display::displayCreated())
        return nullptr;
    return dynamic_cast<const OpenGLDisplayCaps*>(&Display::instance().getCapabilities());
}

bool hasCap(OpenGLDisplayCaps::Extension extension)
{
    const OpenGLDisplayCaps* caps = openGLCaps();
    return caps && caps->has(extension);
}

bool hasContext()
{
    return glXGetCurrentContext() != nullptr;
}

// Null for a texture whose pixel buffer is not an OpenGL one; the loops over the textures skip
// those.
OpenGLPixelBuffer* pixelBufferOf(const Texture& texture)
{
    return dynamic_cast<OpenGLPixelBuffer*>(texture.getPixelBuffer());
}

} // namespace

// The OpenGL objects of one target; told by the display when it closes.
class OpenGLFrameBufferObject::Impl : public quarn::graphics::DisplayListener
{
public:
    explicit Impl(OpenGLFrameBufferObject& target) : m_target(target) {}
    ~Impl() override { releaseFramebuffer(); }

    void resized(std::uint32_t width, std::uint32_t height) override
    {
        // Only a size of 0 by 0 means closing. A real resize leaves the objects alone, since their
        // size comes from the textures and not from the window.
        if (width != 0 || height != 0)
            return;
        if (m_owner && s_bound == m_owner) {
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
            s_bound = nullptr;
        }
        invalidate();
    }
    // Clearing m_owner turns unregisterFromDisplay into a no-op and lets create register again
    // later.
    void removed() override { m_owner = nullptr; }

    void registerWithDisplay()
    {
        // m_owner doubles as the "registered" flag, so a second call adds no second listener. A
        // target constructed before the display is registered later, from create.
        if (m_owner || !Display::displayCreated())
            return;
        m_owner = &m_target;
        Display::instance().addListener(this);
    }
    void unregisterFromDisplay()
    {
        if (m_owner)
            Display::forgetListener(this);
        m_owner = nullptr;
    }

    void create()
    {
        // Frees the names of an earlier build and clears the attachment points, which
        // findFreeColorAttachment would otherwise count as taken.
        invalidate();
        glGenFramebuffersEXT(1, &m_framebuffer);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
        try {
            attachTextures();
            // Building ends with frame buffer 0 bound; bind and isSupported bind the new name
            // themselves.
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
            throwPendingError(m_target);
        } catch (...) {
            // Nothing half-built stays bound or alive.
            invalidate();
            throw;
        }
        registerWithDisplay();
    }

    void releaseFramebuffer()
    {
        // Without a context no OpenGL call can be made, so the names are merely forgotten.
        if (!hasContext()) {
            m_framebuffer = 0;
            m_depthRenderbuffer = 0;
            return;
        }
        if (m_depthRenderbuffer) {
            if (m_framebuffer) {
                // The depth buffer is detached before it is deleted, and detaching works only on
                // the frame buffer that is bound.
                glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
                glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                             0);
            }
            glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
            glDeleteRenderbuffersEXT(1, &m_depthRenderbuffer);
        }
        if (m_framebuffer) {
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
            glDeleteFramebuffersEXT(1, &m_framebuffer);
            // Without this, bind would take the target for bound and return early although its
            // frame buffer is gone.
            if (s_bound == &m_target)
                s_bound = nullptr;
        }
        m_framebuffer = 0;
        m_depthRenderbuffer = 0;
    }

    void invalidate()
    {
        releaseFramebuffer();
        forgetAttachments();
    }

    unsigned m_framebuffer = 0;
    unsigned m_depthRenderbuffer = 0;
    OpenGLFrameBufferObject* m_owner = nullptr;

private:
    void forgetAttachments()
    {
        for (const TextureRefPtr& texture : m_target.getTextures())
            if (OpenGLPixelBuffer* buffer = pixelBufferOf(*texture))
                buffer->setAttachment(0);
    }

    // Finds the lowest colour point that no texture of the target holds, starting the scan over
    // after each hit because a texture already passed may hold the next point. With two textures
    // at points 1 and 0, the first scan moves from 0 to 1, the second from 1 to 2, and the third
    // finds 2 free. Beyond the 16 points the answer is 0.
    unsigned findFreeColorAttachment() const
    {
        unsigned point = GL_COLOR_ATTACHMENT0_EXT;
        for (bool moved = true; moved;) {
            moved = false;
            for (const TextureRefPtr& texture : m_target.getTextures()) {
                const OpenGLPixelBuffer* buffer = pixelBufferOf(*texture);
                if (buffer && buffer->getAttachment() == point) {
                    ++point;
                    moved = true;
                    break;
                }
            }
        }
        return point < GL_COLOR_ATTACHMENT0_EXT + MAX_COLOR_ATTACHMENTS ? point : 0;
    }

    unsigned attach(OpenGLPixelBuffer& buffer)
    {
        // An older error is thrown here, so that the one read after attaching belongs to this
        // buffer.
        throwPendingError(m_target);
        const bool depth = buffer.getFormat().hasChannelContent(quarn::graphics::Channel::DEPTH);
        const unsigned point = depth ? GL_DEPTH_ATTACHMENT_EXT : findFreeColorAttachment();
        // Recorded on the buffer so that the search for the next colour texture passes over this
        // point.
        buffer.setAttachment(point);
        QUARN_LOG(LOG_DEBUG) << "Creating FBO texture " << buffer.getFormat().toString() << " at "
                             << getEnumName(point) << ", target " << getEnumName(buffer.getTarget())
                             << std::endl;
        switch (buffer.getTarget()) {
        case GL_TEXTURE_1D:
            glFramebufferTexture1DEXT(GL_FRAMEBUFFER_EXT, point, GL_TEXTURE_1D, buffer.getTexture(), 0);
            break;
        case GL_TEXTURE_2D:
            glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, point, GL_TEXTURE_2D, buffer.getTexture(), 0);
            break;
        case GL_TEXTURE_3D:
            glFramebufferTexture3DEXT(GL_FRAMEBUFFER_EXT, point, GL_TEXTURE_3D, buffer.getTexture(), 0, 0);
            break;
        // Cube maps only get their point here; attachTextures attaches the selected face
        // afterwards.
        default:
            break;
        }
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR)
            throw FBOException("FBO error while attaching buffer " + buffer.getFormat().toString() + ": " +
                                   describeError(error, m_target),
                               QUARN_SOURCE_POSITION);
        return point;
    }

    void attachTextures()
    {
        std::vector<GLenum> drawBuffers;
        bool hasDepthTexture = false;
        GLsizei width = 0;
        GLsizei height = 0;
        for (const TextureRefPtr& texture : m_target.getTextures()) {
            OpenGLPixelBuffer* buffer = pixelBufferOf(*texture);
            if (!buffer)
                continue;
            // The texture needs its OpenGL name before it can be attached.
            if (!buffer->isCompiled())
                buffer->compile(nullptr);
            const unsigned point = attach(*buffer);
            // EXT_framebuffer_object wants attachments of one size, so the size of the last
            // texture also serves for the depth render buffer.
            width = static_cast<GLsizei>(buffer->getWidth());
            height = static_cast<GLsizei>(buffer->getHeight());
            if (buffer->getFormat().hasChannelContent(quarn::graphics::Channel::DEPTH))
                hasDepthTexture = true;
            if (buffer->getFormat().hasColor())
                drawBuffers.push_back(point);
            if (buffer->getTarget() == GL_TEXTURE_CUBE_MAP) {
                glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, point,
                                          GL_TEXTURE_CUBE_MAP_POSITIVE_X + m_target.getCubeMapFace(),
                                          buffer->getTexture(), 0);
                throwPendingError(m_target);
            }
        }
        // A target with colour textures alone still needs storage for the depth test, which this
        // render buffer provides.
        if (!hasDepthTexture) {
            glGenRenderbuffersEXT(1, &m_depthRenderbuffer);
            glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, m_depthRenderbuffer);
            glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, width, height);
            glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                         m_depthRenderbuffer);
            glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
            throwPendingError(m_target);
        }
        // With no colour attachment the draw and read buffers must be off, or the frame buffer
        // counts as incomplete.
        if (drawBuffers.empty()) {
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
        } else if (hasCap(OpenGLDisplayCaps::OGL_ARB_DRAW_BUFFERS) && glDrawBuffersARB) {
            // The points are listed in texture order, so fragment output 0 goes to the first
            // colour texture and output 1 to the second.
            glDrawBuffersARB(static_cast<GLsizei>(drawBuffers.size()), drawBuffers.data());
        }
    }

    OpenGLFrameBufferObject& m_target;
};

OpenGLFrameBufferObject::OpenGLFrameBufferObject() : m_impl(std::make_unique<Impl>(*this))
{
    m_impl->registerWithDisplay();
}

OpenGLFrameBufferObject::~OpenGLFrameBufferObject()
{
    if (s_bound == this) {
        // An exception that left the destructor would end the program, so failures are only
        // logged.
        try {
            unbind();
        } catch (const std::exception& error) {
            QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
        } catch (...) {
            QUARN_LOG(LOG_ERROR) << "Unknown exception" << std::endl;
        }
        s_bound = nullptr;
    }
    // The display must forget the listener before the listener is destroyed.
    m_impl->unregisterFromDisplay();
    m_impl.reset();
}

OpenGLFrameBufferObject* OpenGLFrameBufferObject::getBound()
{
    return s_bound;
}

void OpenGLFrameBufferObject::forgetBound()
{
    s_bound = nullptr;
}

unsigned OpenGLFrameBufferObject::getFramebuffer() const
{
    return m_impl->m_framebuffer;
}

unsigned OpenGLFrameBufferObject::getDepthRenderbuffer() const
{
    return m_impl->m_depthRenderbuffer;
}

void OpenGLFrameBufferObject::bind()
{
    if (s_bound == this)
        return;
    if (m_impl->m_framebuffer) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_impl->m_framebuffer);
    } else {
        m_impl->create();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_impl->m_framebuffer);
        const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
        const GLenum error = glGetError();
        // A status of 0 means that the check itself failed, so in that case the error decides.
        if (error != GL_NO_ERROR || (status != GL_FRAMEBUFFER_COMPLETE_EXT && status != 0)) {
            // Drawing must not go on into a broken frame buffer.
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
            QUARN_THROW_FBO(error != GL_NO_ERROR ? error : status, *this);
        }
    }
    if (getSRGB() && hasCap(OpenGLDisplayCaps::OGL_EXT_FRAMEBUFFER_SRGB))
        glEnable(GL_FRAMEBUFFER_SRGB_EXT);
    // The selected face may have changed since the build, so it is attached anew even when the
    // frame buffer already exists.
    attachCubeMapFaces();
    // Set last, so that an exception above does not leave this target recorded as bound.
    s_bound = this;
}

void OpenGLFrameBufferObject::attachCubeMapFaces()
{
    for (const TextureRefPtr& texture : m_textures) {
        OpenGLPixelBuffer* buffer = pixelBufferOf(*texture);
        if (buffer && buffer->getTarget() == GL_TEXTURE_CUBE_MAP && buffer->getAttachment()) {
            glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, buffer->getAttachment(),
                                      GL_TEXTURE_CUBE_MAP_POSITIVE_X + m_cubeMapFace, buffer->getTexture(),
                                      0);
            throwPendingError(*this);
        }
    }
}

void OpenGLFrameBufferObject::unbind()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (getSRGB() && hasCap(OpenGLDisplayCaps::OGL_EXT_FRAMEBUFFER_SRGB))
        glDisable(GL_FRAMEBUFFER_SRGB_EXT);
    if (s_bound == this)
        s_bound = nullptr;
}

void OpenGLFrameBufferObject::clear(std::uint32_t flags, const quarn::graphics::Color& color, float depth)
{
    OpenGLDisplay::clearBuffers(flags, color, depth, Display::instance().renderStateCache());
}

void OpenGLFrameBufferObject::addTexture(Texture* texture)
{
    // Added first, so that invalidate also clears a point the new texture still carries.
    TextureRenderTarget::addTexture(texture);
    m_impl->invalidate();
    throwPendingError(*this);
}

void OpenGLFrameBufferObject::removeTexture(Texture* texture)
{
    bool attached = false;
    // A texture that is not held leaves the built frame buffer as it is.
    for (const TextureRefPtr& held : m_textures)
        attached = attached || held.get() == texture;
    if (m_impl->m_framebuffer && attached) {
        // Done while the texture is still in the list; after its removal, forgetAttachments would
        // no longer reach it.
        m_impl->invalidate();
        throwPendingError(*this);
    }
    TextureRenderTarget::removeTexture(texture);
}

bool OpenGLFrameBufferObject::isSupported() const
{
    // The test builds the real frame buffer and keeps it, so a later bind reuses the work.
    if (!m_impl->m_framebuffer) {
        try {
            m_impl->create();
        } catch (const quarn::core::Exception& error) {
            QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
            m_impl->invalidate();
            return false;
        }
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_impl->m_framebuffer);
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    const GLenum error = glGetError();
    // The bound target, if any, stays the destination of drawing.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, s_bound ? s_bound->getFramebuffer() : 0);
    return (status == GL_FRAMEBUFFER_COMPLETE_EXT || status == 0) && error == GL_NO_ERROR;
}

} // namespace quarn::opengl
