/*
 * Carries out the display operations with fixed-function OpenGL calls on the current context.
 * Opening fetches the capabilities, loads the extension entry points and reports any pending
 * error; the factories then create the OpenGL states, buffers, render targets and queries. The
 * states share the display's render state cache, and code that changes a mask directly has to drop
 * the matching cache entry, as clearBuffers() does. The matrix and light methods work on OpenGL's
 * own state, so their result depends on what is loaded when they are called.
 */
#include "quarn/opengl/opengldisplay.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include "quarn/core/logger.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/graphicsexception.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/logicalblendstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/pixelformatexception.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/stencilbufferstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/light.h"
#include "quarn/opengl/defaultopengllibrary.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/openglexception.h"
#include "quarn/opengl/openglcopyteximagerendertarget.h"
#include "quarn/opengl/openglframebuffer.h"
#include "quarn/opengl/openglframebufferobject.h"
#include "quarn/opengl/openglindexbuffer.h"
#include "quarn/opengl/openglpixelbuffer.h"
#include "quarn/opengl/openglrenderstates.h"
#include "quarn/opengl/opengltexturestate.h"
#include "quarn/opengl/openglvertexbuffer.h"

namespace quarn::opengl {

using quarn::graphics::Color;
using quarn::graphics::Viewport;

namespace {

void throwPendingError()
{
    // glGetError() also clears the flag it returns, so an error is reported once.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        throw OpenGLException(error, QUARN_FILE, __LINE__, QUARN_FUNCTION);
}

// Selects the OpenGL matrix of the kind; kinds without one of their own
// leave the current matrix mode as it is.
void selectMatrix(std::uint32_t kind)
{
    switch (kind) {
    case quarn::graphics::Display::MATRIX_PROJECTION:
        glMatrixMode(GL_PROJECTION);
        break;
    case quarn::graphics::Display::MATRIX_MODELVIEW:
        glMatrixMode(GL_MODELVIEW);
        break;
    case quarn::graphics::Display::MATRIX_TEXTURE:
        glMatrixMode(GL_TEXTURE);
        break;
    default:
        break;
    }
}

quarn::math::Matrix readMatrix(GLenum name)
{
    quarn::math::Matrix matrix;
    // OpenGL writes 16 floats in column order, the same layout that loadMatrix() and multMatrix()
    // pass back.
    glGetFloatv(name, matrix.elements);
    return matrix;
}

GLenum getPixelFormatGL(const quarn::graphics::PixelFormat& format)
{
    using quarn::graphics::Channel;
    // The 24-bit and 32-bit cases go by size alone, so the data must have red in the first byte.
    // An 8-bit format needs luminance or palette content, and a 16-bit one throws.
    switch (format.getTotalBits()) {
    case 8:
        if (format.hasChannelContent(Channel::LUMINANCE))
            return GL_LUMINANCE;
        if (format.hasChannelContent(Channel::PALETTE))
            return GL_COLOR_INDEX;
        break;
    case 24:
        return GL_RGB;
    case 32:
        return GL_RGBA;
    default:
        break;
    }
    QUARN_THROW(quarn::graphics::UnsupportedPixelFormatException, format);
}

} // namespace

OpenGLDisplay::OpenGLDisplay() = default;

OpenGLDisplay::~OpenGLDisplay()
{
    // An exception that left the destructor would end the program, so it is logged instead. The
    // qualified call names the version that runs here in any case, since derived parts are already
    // destroyed.
    try {
        OpenGLDisplay::close();
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << e.what() << std::endl;
    }
}

void OpenGLDisplay::close()
{
    if (!isOpen())
        return;
    Display::close();
    QUARN_LOG(LOG_DEBUG) << "OpenGLDisplay closed" << std::endl;
}

bool OpenGLDisplay::isOpen() const
{
    // The current context belongs to the calling thread, so the same display counts as closed on a
    // thread that has none.
    return Display::isOpen() && glXGetCurrentContext() != nullptr;
}

// The shader-program state compiles and binds its programs itself.
quarn::graphics::AlphaBlendState* OpenGLDisplay::createAlphaBlendState()
{
    return new OpenGLAlphaBlendState(&renderStateCache());
}

quarn::graphics::AlphaTestState* OpenGLDisplay::createAlphaTestState()
{
    return new OpenGLAlphaTestState(&renderStateCache());
}

quarn::graphics::CullState* OpenGLDisplay::createCullState()
{
    return new OpenGLCullState(&renderStateCache());
}

quarn::graphics::DepthBufferState* OpenGLDisplay::createDepthBufferState()
{
    return new OpenGLDepthBufferState(&renderStateCache());
}

quarn::graphics::FillState* OpenGLDisplay::createFillState()
{
    // The fill state also takes the capabilities, so creating one needs them to be obtainable.
    return new OpenGLFillState(&renderStateCache(), getOpenGLCapabilities());
}

quarn::graphics::FogState* OpenGLDisplay::createFogState()
{
    return new OpenGLFogState(&renderStateCache());
}

quarn::graphics::LightState* OpenGLDisplay::createLightState()
{
    return new OpenGLLightState(&renderStateCache());
}

quarn::graphics::LogicalBlendState* OpenGLDisplay::createLogicalBlendState()
{
    return new OpenGLLogicalBlendState(&renderStateCache());
}

quarn::graphics::MaterialState* OpenGLDisplay::createMaterialState()
{
    return new OpenGLMaterialState(&renderStateCache());
}

quarn::graphics::ShadeState* OpenGLDisplay::createShadeState()
{
    return new OpenGLShadeState(&renderStateCache());
}

quarn::graphics::ShaderProgramState* OpenGLDisplay::createShaderProgramState()
{
    return new quarn::graphics::ShaderProgramState(&renderStateCache());
}

quarn::graphics::StencilBufferState* OpenGLDisplay::createStencilBufferState()
{
    return new OpenGLStencilBufferState(&renderStateCache());
}

quarn::graphics::TextureState* OpenGLDisplay::createTextureState()
{
    return new OpenGLTextureState(&renderStateCache(), this);
}

quarn::graphics::VertexBuffer* OpenGLDisplay::createVertexBuffer(Usage usage)
{
    return new OpenGLVertexBuffer(usage, this);
}

quarn::graphics::IndexBuffer* OpenGLDisplay::createIndexBuffer(Usage usage)
{
    return new OpenGLIndexBuffer(usage, this);
}

quarn::graphics::PixelBuffer* OpenGLDisplay::createPixelBuffer(Usage usage)
{
    return new OpenGLPixelBuffer(usage, this);
}

quarn::graphics::RenderTarget* OpenGLDisplay::createRenderTarget()
{
    // Without frame-buffer objects the target draws into the window and copies, so it overwrites
    // what the window's frame buffer held.
    if (getOpenGLCapabilities().has(OpenGLDisplayCaps::OGL_EXT_FRAMEBUFFER_OBJECT))
        return new OpenGLFrameBufferObject();
    return new OpenGLCopyTexImageRenderTarget();
}

quarn::graphics::OcclusionQuery* OpenGLDisplay::createOcclusionQuery()
{
    return new OpenGLOcclusionQuery(this);
}

Color OpenGLDisplay::getAmbient() const
{
    Color color(0.0f, 0.0f, 0.0f, 1.0f);
    // The array starts as opaque black, which is what comes back if OpenGL writes nothing.
    GLfloat values[4] = {color.r, color.g, color.b, color.a};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, values);
    return Color(values[0], values[1], values[2], values[3]);
}

void OpenGLDisplay::setAmbient(const Color& color)
{
    const GLfloat values[4] = {color.r, color.g, color.b, color.a};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, values);
}

void OpenGLDisplay::setLight(std::uint32_t index, const quarn::objects::Light* light)
{
    // Lights beyond the driver's limit are ignored: with a maximum of 8, indices 0 to 7 are
    // accepted. The wider type keeps a large unsigned index from turning negative in the
    // comparison.
    if (static_cast<std::int64_t>(index) >= getCapabilities().maxLights)
        return;
    // OpenGL numbers its light names consecutively, so light 3 is GL_LIGHT0 + 3.
    const GLenum name = GL_LIGHT0 + index;
    if (!light) {
        glDisable(name);
        return;
    }
    glEnable(name);
    using quarn::objects::Light;
    const bool directional = light->getType() == Light::DIRECTIONAL;
    // Taken in the model-view matrix current now: the renderer loads the
    // light node's matrix first. A directional light shines along +z.
    const GLfloat position[4] = {0.0f, 0.0f, directional ? 1.0f : 0.0f, directional ? 0.0f : 1.0f};
    // The last component tells the kinds apart: 0 makes the vector a direction, 1 a position, here
    // the origin of the current model-view matrix.
    glLightfv(name, GL_POSITION, position);
    if (light->getType() == Light::SPOT) {
        const GLfloat direction[3] = {0.0f, 0.0f, 1.0f};
        glLightfv(name, GL_SPOT_DIRECTION, direction);
        // OpenGL takes the cutoff in degrees, and the factor converts from radians: 0.5 becomes
        // about 28.65.
        glLightf(name, GL_SPOT_CUTOFF, light->getCutOff() * 57.295776f);
        glLightf(name, GL_SPOT_EXPONENT, 128.0f);
    } else {
        // An OpenGL light keeps its parameters between calls, so a slot that last held a spot
        // light has to be reset. A cutoff of 180 means light in all directions.
        glLightf(name, GL_SPOT_CUTOFF, 180.0f);
        glLightf(name, GL_SPOT_EXPONENT, 0.0f);
    }
    const auto setColor = [name](GLenum parameter, const Color& color) {
        const GLfloat values[4] = {color.r, color.g, color.b, color.a};
        glLightfv(name, parameter, values);
    };
    setColor(GL_DIFFUSE, light->getDiffuseColor());
    setColor(GL_SPECULAR, light->getSpecularColor());
    setColor(GL_AMBIENT, light->getAmbientColor());
    // OpenGL does not attenuate directional lights. For the others, with the constant and
    // quadratic terms at their defaults of 1 and 0, a value of 0.5 at distance 2 gives 1 / (1 +
    // 0.5 * 2), half the light.
    if (!directional)
        glLightf(name, GL_LINEAR_ATTENUATION, light->getAttenuation());
}

void OpenGLDisplay::pushMatrix(std::uint32_t kind)
{
    // Each push needs a pop of the same kind, since OpenGL keeps a separate stack for each matrix
    // mode.
    selectMatrix(kind);
    glPushMatrix();
}

void OpenGLDisplay::popMatrix(std::uint32_t kind)
{
    selectMatrix(kind);
    glPopMatrix();
}

void OpenGLDisplay::loadMatrix(std::uint32_t kind, const quarn::math::Matrix& matrix)
{
    selectMatrix(kind);
    glLoadMatrixf(matrix.elements);
}

void OpenGLDisplay::multMatrix(std::uint32_t kind, const quarn::math::Matrix& matrix)
{
    selectMatrix(kind);
    // OpenGL multiplies on the right, so the new matrix acts on vertices before the one already
    // loaded.
    glMultMatrixf(matrix.elements);
}

quarn::math::Matrix OpenGLDisplay::getMatrix(std::uint32_t kind) const
{
    switch (kind) {
    case MATRIX_PROJECTION:
        return readMatrix(GL_PROJECTION_MATRIX);
    case MATRIX_MODELVIEW:
        return readMatrix(GL_MODELVIEW_MATRIX);
    case MATRIX_TEXTURE:
        // This is the matrix of the active texture unit; other units have their own.
        return readMatrix(GL_TEXTURE_MATRIX);
    case MATRIX_MODELVIEW_PROJECTION:
        // OpenGL stores no such product, so it is computed from both matrices. Projection stands
        // on the left because vertices pass through the model-view matrix first.
        return readMatrix(GL_PROJECTION_MATRIX) * readMatrix(GL_MODELVIEW_MATRIX);
    default:
        return quarn::math::Matrix::IDENTITY;
    }
}

void OpenGLDisplay::drawPixels(std::int32_t x, std::int32_t y, const void* data, std::uint32_t width,
                               std::uint32_t height, std::uint32_t pitch, const quarn::graphics::PixelFormat& format)
{
    // glDrawPixels() has no pitch parameter, so rows must follow one another without a gap: 100
    // pixels of 24 bits need a pitch of 300.
    if (pitch != width * format.getBytesPerPixel())
        QUARN_THROW(quarn::graphics::GraphicsException, "Pitch not supported by glDrawPixels!");
    // Looked up before any matrix is pushed, so an unsupported format throws with both stacks
    // untouched.
    const GLenum glFormat = getPixelFormatGL(format);
    const Viewport& viewport = getViewport();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is the viewport height and top is 0, so one unit is one pixel and y grows downwards.
    // The raster position below is transformed by these matrices, which is why both are replaced
    // first.
    glOrtho(0.0, viewport.width, viewport.height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glFlush();
    glRasterPos2i(x, y);
    glDrawPixels(static_cast<GLsizei>(width), static_cast<GLsizei>(height), glFormat, GL_UNSIGNED_BYTE, data);
    // The pops mirror the pushes: model-view is still the current mode here, and projection has to
    // be selected again. Projection stays the current mode on return.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

void OpenGLDisplay::setViewport(const Viewport& viewport)
{
    // Stored even when it is empty, so getViewport() and clear() work with the latest value.
    Display::setViewport(viewport);
    if (viewport.width * viewport.height > 0)
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void OpenGLDisplay::setTitle(const std::string& /*title*/)
{
    QUARN_LOG(LOG_WARNING) << "OpenGLDisplay cannot set window title!" << std::endl;
}

void OpenGLDisplay::setIcon(const quarn::graphics::PixelBuffer* /*icon*/)
{
    QUARN_LOG(LOG_WARNING) << "OpenGLDisplay cannot set window icon!" << std::endl;
}

void OpenGLDisplay::setVSync(std::uint8_t /*vsync*/)
{
    QUARN_LOG(LOG_WARNING) << "OpenGLDisplay cannot set vsync!" << std::endl;
}

void OpenGLDisplay::clear(std::uint32_t flags, const Color& color)
{
    if (!isOpen())
        return;
    const Viewport& viewport = getViewport();
    // Sets the stored viewport again, in case other code has called glViewport() since.
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    clearBuffers(flags, color, 1.0f, renderStateCache());
}

void OpenGLDisplay::clearBuffers(std::uint32_t flags, const Color& color, float depth,
                                 quarn::graphics::RenderStateCache& cache)
{
    GLbitfield mask = 0;
    if (flags & CLEAR_FRAME_BUFFER) {
        glClearColor(color.r, color.g, color.b, color.a);
        // The colour mask holds for clears too: a fill state that writes no
        // colour would keep the last frame.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The mask was changed without the cache knowing. Dropping its fill entry makes the next
        // fill state apply again, even if it is the one that was current.
        cache.getCurrentStates().clearRenderState(quarn::graphics::RenderState::ID_FILL);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & CLEAR_DEPTH_BUFFER) {
        // glClear() honours the depth mask too, so a state that had switched depth writing off
        // would leave the old depths in place.
        glDepthMask(GL_TRUE);
        cache.getCurrentStates().clearRenderState(quarn::graphics::RenderState::ID_DEPTH_BUFFER);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClearDepth(depth);
    if (flags & CLEAR_STENCIL_BUFFER)
        mask |= GL_STENCIL_BUFFER_BIT;
    // With no flag set the mask is 0 and nothing is cleared.
    glClear(mask);
}

void OpenGLDisplay::setVertexBufferObjectsEnabled(bool enabled)
{
    // The capability is stored as a negative, so enabling clears the flag.
    const_cast<OpenGLDisplayCaps&>(getOpenGLCapabilities()).vertexBufferObjectsDisabled = !enabled;
    QUARN_LOG(LOG_INFO) << (enabled ? "En" : "Dis") << "abled vertex buffer objects" << std::endl;
}

void OpenGLDisplay::setDriverSideMipmapsEnabled(bool enabled)
{
    OpenGLDisplayCaps& caps = const_cast<OpenGLDisplayCaps&>(getOpenGLCapabilities());
    caps.driverSideMipmapsDisabled = !enabled;
    // Both flags move together, so enabling also overrules a driver marked as unreliable.
    caps.mipmapGenerationUnreliable = !enabled;
    QUARN_LOG(LOG_INFO) << (enabled ? "En" : "Dis") << "abled driver-side mipmaps" << std::endl;
}

const OpenGLDisplayCaps& OpenGLDisplay::getOpenGLCapabilities()
{
    // The unchecked cast relies on queryCapabilities() returning OpenGL capabilities; an override
    // in a derived display has to keep to that.
    return static_cast<const OpenGLDisplayCaps&>(getCapabilities());
}

void OpenGLDisplay::openImpl(const quarn::graphics::DisplayMode& mode)
{
    QUARN_LOG(LOG_INFO) << "Display mode set: " << mode << std::endl;
    getCapabilities();
    DefaultOpenGLLibrary library;
    initExtensions(library);
    // Comes last, so an error raised by the steps above makes opening fail here rather than
    // surface in a later, unrelated check.
    throwPendingError();
}

void OpenGLDisplay::queryDisplayModes(std::vector<quarn::graphics::DisplayMode>& /*modes*/) {}

quarn::graphics::DisplayCaps* OpenGLDisplay::queryCapabilities()
{
    return queryOpenGLCapabilities();
}

quarn::graphics::RenderTarget* OpenGLDisplay::createFrameBuffer()
{
    return new OpenGLFrameBuffer(this);
}

OpenGLOcclusionQuery::~OpenGLOcclusionQuery()
{
    // The entry point may be null where the extension is absent, so it is tested before the call.
    if (m_query && glDeleteQueriesARB)
        glDeleteQueriesARB(1, &m_query);
}

void OpenGLOcclusionQuery::begin()
{
    // Without the extension the name stays 0, which turns end() into a no-op and makes getResult()
    // return false.
    if (!m_display->getOpenGLCapabilities().has(OpenGLDisplayCaps::OGL_ARB_OCCLUSION_QUERY))
        return;
    // The name is generated once and reused, so a new begin() discards the previous result.
    if (!m_query)
        glGenQueriesARB(1, &m_query);
    glBeginQueryARB(GL_SAMPLES_PASSED_ARB, m_query);
}

void OpenGLOcclusionQuery::end()
{
    if (m_query)
        glEndQueryARB(GL_SAMPLES_PASSED_ARB);
}

bool OpenGLOcclusionQuery::getResult(std::uint32_t& samples)
{
    if (!m_query)
        return false;
    GLuint available = 0;
    // Asking for the result right away would block until the graphics card has finished. The
    // availability is polled instead, and samples stays unchanged while the method returns false,
    // so a caller can try again in a later frame.
    glGetQueryObjectuivARB(m_query, GL_QUERY_RESULT_AVAILABLE_ARB, &available);
    if (available != 1)
        return false;
    GLuint result = 0;
    glGetQueryObjectuivARB(m_query, GL_QUERY_RESULT_ARB, &result);
    samples = result;
    return true;
}

} // namespace quarn::opengl
