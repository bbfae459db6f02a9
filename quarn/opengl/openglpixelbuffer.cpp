/*
 * Keeps the pixels of a PixelBuffer in an OpenGL texture and brings them into system memory only
 * for a while. createImpl picks a format the driver accepts, sets up the texture and chooses how
 * mipmaps are made; uploadImpl sends the data. The outermost lock provides a block of memory, and
 * the matching unlock uploads changes and drops it. uncompile saves the pixels and deletes the
 * texture; compile makes a new one from that copy. Texture names are kept in one list shared by
 * all buffers, and the display's statistics follow the memory in use.
 */
#include "quarn/opengl/openglpixelbuffer.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <vector>

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/mipmapiterator.h"
#include "quarn/graphics/pixelformatexception.h"
#include "quarn/opengl/errortext.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/openglexception.h"

namespace quarn::opengl {

using quarn::graphics::Channel;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;

namespace {

// Never destroyed: textures destroyed at exit after this library's statics
// still take their names out of it.
std::vector<unsigned>& liveTextures()
{
    static std::vector<unsigned>& live = *new std::vector<unsigned>;
    return live;
}

// Buffers can outlive the context, so compile, uncompile and destroyImpl ask this before they
// touch OpenGL.
bool hasContext()
{
    return glXGetCurrentContext() != nullptr;
}

// Takes one recorded error, which may stem from any call since errors were last read. The caller
// passes its own name so that the exception points to the step and not to this helper.
void throwPendingError(const char* function)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        throw OpenGLException(error, QUARN_FILE, __LINE__, function);
}

// OpenGL numbers the faces consecutively as +X, -X, +Y, -Y, +Z, -Z, so face 3 is -Y.
unsigned cubeFace(int face)
{
    return GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<unsigned>(face);
}

// Enables the target and binds the texture; both are undone when it goes,
// also on exceptions.
class TextureScope
{
public:
    TextureScope(unsigned target, unsigned texture) : m_target(target)
    {
        glEnable(target);
        glBindTexture(target, texture);
    }
    ~TextureScope()
    {
        glBindTexture(m_target, 0);
        glDisable(m_target);
    }
    TextureScope(const TextureScope&) = delete;
    TextureScope& operator=(const TextureScope&) = delete;

private:
    unsigned m_target;
};

// Binds only; for the allocation, which needs no enabled target.
class BindScope
{
public:
    BindScope(unsigned target, unsigned texture) : m_target(target) { glBindTexture(target, texture); }
    ~BindScope() { glBindTexture(m_target, 0); }
    BindScope(const BindScope&) = delete;
    BindScope& operator=(const BindScope&) = delete;

private:
    unsigned m_target;
};

// Rows follow each other without padding. With OpenGL's default alignment of 4, a row of 5 RGB
// pixels would be taken as 16 bytes instead of 15 and the rows after it would be shifted.
void setByteAlignment()
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// The smallest power of two from `start` that reaches the value, but not
// beyond the first one that reaches the maximum.
std::uint32_t powerOfTwoSize(std::uint32_t value, std::uint32_t start, std::uint32_t maximum)
{
    std::uint32_t size = start;
    // From start 2, a value of 300 with maximum 4096 gives 512. A value of 3000 gives 2048 both
    // for maximum 2048 and for maximum 1500, as 1024 is still below 1500. A value of 0 gives the
    // start itself. The maximum comes from a positive int, so the doubling ends at 2 to the power
    // of 31 at the latest and cannot wrap.
    while (size < value && size < maximum)
        size *= 2;
    return size;
}

void uploadTextureLevel(const std::uint8_t* data, const PixelBufferFormat& level, unsigned target, int index,
                        const GLFormat& format, std::uint32_t faceStride)
{
    setByteAlignment();
    const bool compressed = level.hasCompressedType();
    const auto width = static_cast<GLsizei>(level.getWidth());
    const auto height = static_cast<GLsizei>(level.getHeight());
    const auto depth = static_cast<GLsizei>(level.getDepth());
    const auto size = static_cast<GLsizei>(level.getByteSize());
    const auto internal = static_cast<GLint>(format.internalFormat);
    const auto upload2D = [&](unsigned face, const std::uint8_t* bytes) {
        if (compressed)
            glCompressedTexImage2DARB(face, index, format.internalFormat, width, height, 0, size, bytes);
        else
            glTexImage2D(face, index, internal, width, height, 0, format.pixelFormat, format.dataType, bytes);
    };
    switch (target) {
    case GL_TEXTURE_1D:
        if (compressed)
            glCompressedTexImage1DARB(target, index, format.internalFormat, width, 0, size, data);
        else
            glTexImage1D(target, index, internal, width, 0, format.pixelFormat, format.dataType, data);
        break;
    case GL_TEXTURE_2D:
        upload2D(target, data);
        break;
    case GL_TEXTURE_3D:
        if (compressed)
            glCompressedTexImage3DARB(target, index, format.internalFormat, width, height, depth, 0, size,
                                      data);
        else
            glTexImage3DEXT(target, index, internal, width, height, depth, 0, format.pixelFormat,
                            format.dataType, data);
        break;
    case GL_TEXTURE_CUBE_MAP:
        // The data pointer addresses this level within the first face, and one stride further lies
        // the same level of the next face. A 4x4 RGBA cube map without mipmaps has 64 bytes a
        // face, so face 2 starts at byte 128.
        for (int face = 0; face < 6; ++face)
            upload2D(cubeFace(face), data + std::size_t(face) * faceStride);
        break;
    default:
        // For any other target nothing is sent and no error is read.
        return;
    }
    throwPendingError("quarn::opengl::OpenGLPixelBuffer::uploadTextureLevel");
}

void downloadTextureLevel(const PixelBufferFormat& level, int index, const GLFormat& format, void* data,
                          unsigned target)
{
    setByteAlignment();
    if (level.hasCompressedType())
        glGetCompressedTexImageARB(target, index, data);
    else
        glGetTexImage(target, index, format.pixelFormat, format.dataType, data);
    // Unlike the upload, a failed read is logged and not thrown, so the caller goes on with
    // whatever the block holds.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        QUARN_LOG(LOG_ERROR) << "Error downloading texture with target=" << getEnumName(target)
                             << ", level=" << index << ", format=" << getEnumName(format.pixelFormat)
                             << ", internalFormat=" << getEnumName(format.internalFormat)
                             << ", type=" << getEnumName(format.dataType) << std::endl;
}

// Depth textures are not moved through system memory: their storage is
// made empty and only drawing fills it. Alpha-only pixels are ordinary
// image data and go both ways like any other.
bool isTransferable(const GLFormat& format)
{
    return format.pixelFormat != GL_DEPTH_COMPONENT;
}

} // namespace

// There is no texture yet; the 2D target holds until createImpl sets the one that fits the
// requested dimension.
OpenGLPixelBuffer::OpenGLPixelBuffer(Usage usage, quarn::graphics::Display* display)
    : PixelBuffer(usage), m_display(display), m_target(GL_TEXTURE_2D)
{
    m_glFormat.dataType = GL_UNSIGNED_BYTE;
}

OpenGLPixelBuffer::~OpenGLPixelBuffer()
{
    // The release has to happen here, since the base destructor can no longer reach this class's
    // destroyImpl. Errors are logged because a destructor must not throw.
    try {
        destroyImpl();
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
    }
}

quarn::graphics::Display* OpenGLPixelBuffer::getDisplay() const
{
    // A display that went away told the companion, which unregistered.
    return isRegisteredWithDisplay() ? m_display : nullptr;
}

// Null without a display or with one that is not OpenGL. createImpl treats that as an error, while
// setPalette just leaves out the colour table.
const OpenGLDisplayCaps* OpenGLPixelBuffer::getCaps() const
{
    quarn::graphics::Display* display = m_display;
    if (!display)
        return nullptr;
    return dynamic_cast<const OpenGLDisplayCaps*>(&display->getCapabilities());
}

// Takes a negative count when a texture goes. Once the buffer is no longer registered with the
// display, there are no statistics to update and the call does nothing.
void OpenGLPixelBuffer::addTextureMemory(std::int64_t bytes) const
{
    if (quarn::graphics::Display* display = getDisplay())
        display->getStatistics().add(bytes);
}

std::size_t OpenGLPixelBuffer::getLiveTextureCount()
{
    return liveTextures().size();
}

unsigned OpenGLPixelBuffer::generateTextureName()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    // Listed so that getLiveTextureCount and the message in deleteTextureName can tell how many
    // textures are left; names must therefore be made and deleted through this pair.
    liveTextures().push_back(name);
    return name;
}

void OpenGLPixelBuffer::deleteTextureName(unsigned name)
{
    std::vector<unsigned>& live = liveTextures();
    const auto found = std::find(live.begin(), live.end(), name);
    if (found != live.end())
        live.erase(found);
    glDeleteTextures(1, &name);
    // Logged whenever the list runs empty, which can happen more than once in a run.
    if (live.empty())
        QUARN_LOG(LOG_INFO) << "All OpenGL texture objects deleted" << std::endl;
}

void OpenGLPixelBuffer::setSizeInBytes(std::uint32_t size)
{
    // Passes on the size without a block; allocateSystemCopy uses it when memory is needed.
    setData(nullptr, size, false);
}

void OpenGLPixelBuffer::allocateSystemCopy()
{
    // The block is not initialised here; callers fill it from the texture or leave that to the
    // holder of the lock.
    const std::uint32_t size = getSizeInBytes();
    setData(static_cast<std::uint8_t*>(allocateMemory(size)), size, true);
}

void OpenGLPixelBuffer::dropSystemCopy()
{
    // The size is kept although the block goes, because the next allocateSystemCopy asks for it
    // and compile takes size 0 for an empty buffer.
    setData(nullptr, getSizeInBytes(), false);
}

PixelBufferFormat OpenGLPixelBuffer::createImpl(const PixelBufferFormat& requested, std::uint32_t flags)
{
    // An error left by earlier calls is thrown before anything is created, so it is not mistaken
    // for a failure of this texture.
    throwPendingError("quarn::opengl::OpenGLPixelBuffer::createImpl");
    const OpenGLDisplayCaps* capsPointer = getCaps();
    if (!capsPointer)
        QUARN_THROW(quarn::core::Exception, "OpenGL pixel buffer without an OpenGL display");
    const OpenGLDisplayCaps& caps = *capsPointer;

    m_glFormat = toGLFormat(requested);
    if (!m_glFormat.isSupported()) {
        // A format without an OpenGL counterpart falls back to 8 bits a channel, with alpha only
        // if the request has alpha.
        m_glFormat = toGLFormat(requested.hasChannelContent(Channel::ALPHA) ? PixelFormat::RGBA8888
                                                                            : PixelFormat::RGB888);
        if (!m_glFormat.isSupported())
            QUARN_THROW(quarn::graphics::UnsupportedPixelFormatException, requested.getPixelFormat());
    }
    // The flag decides the colour space in both directions: with it a linear format becomes its
    // sRGB counterpart, without it an sRGB format becomes linear. Formats that have no counterpart
    // stay as they are.
    if (flags & FLAG_SRGB) {
        if (unsigned srgb = getSRGBFormat(m_glFormat.internalFormat))
            m_glFormat.internalFormat = srgb;
    } else if (unsigned linear = getLinearFormat(m_glFormat.internalFormat)) {
        m_glFormat.internalFormat = linear;
    }
    adjustOpenGLPixelFormatForCaps(m_glFormat, caps);
    if (requested.getDimension() == PixelBufferFormat::DIMENSION_3D &&
        !caps.has(OpenGLDisplayCaps::OGL_EXT_TEXTURE3D))
        QUARN_THROW(quarn::core::Exception, "EXT_texture3D not supported!");
    // Tested a second time because the adjustment to the driver's abilities can change the format
    // after the first test.
    if (!m_glFormat.isSupported())
        QUARN_THROW(quarn::graphics::UnsupportedPixelFormatException, requested.getPixelFormat());

    QUARN_LOG(LOG_TRACE) << "Creating OpenGL texture with format " << m_glFormat << std::endl;
    // Generated only after the checks above, so that a rejected format leaves no texture behind.
    m_texture = generateTextureName();
    switch (requested.getDimension()) {
    case PixelBufferFormat::DIMENSION_1D:
        m_target = GL_TEXTURE_1D;
        break;
    case PixelBufferFormat::DIMENSION_3D:
        m_target = GL_TEXTURE_3D;
        break;
    case PixelBufferFormat::DIMENSION_CUBE:
        m_target = GL_TEXTURE_CUBE_MAP;
        break;
    default:
        m_target = GL_TEXTURE_2D;
        break;
    }
    std::uint32_t width = requested.getWidth();
    std::uint32_t height = requested.getHeight();
    std::uint32_t depth = requested.getDepth();
    // Compressed textures keep the requested size. The other path takes the three sizes by
    // reference and may change them, so the code below must use these variables and not the
    // request.
    if (requested.hasCompressedType())
        allocateCompressed(requested, caps);
    else
        allocateUncompressed(flags, caps, width, height, depth);
    // Translated back from the OpenGL format, which may by now differ from the request through the
    // fallback, the adjustment or the driver's own choice.
    PixelFormat actual = fromGLFormat(m_glFormat);
    if (!actual.isValid())
        QUARN_THROW(quarn::graphics::UnsupportedPixelFormatException, requested.getPixelFormat());
    if (!actual.hasCompressedType())
        actual = actual.reversed();
    PixelBufferFormat created = shapeFormat(requested, actual, width, height, depth);
    // Decided on the created format, as the choice depends on its mip count, compression and
    // dimension.
    m_mipmapMethod = chooseMipmapMethod(caps, created, flags, getUsage());
    if (m_mipmapMethod != MIPMAP_METHOD_NONE)
        created.setMipCount(
            PixelBufferFormat::fullMipCount(created.getWidth(), created.getHeight(), created.getDepth()));
    // Counted after the mip count is set, so that the size includes the smaller levels;
    // destroyImpl subtracts the size of the same format.
    addTextureMemory(created.getByteSize());
    return created;
}

void OpenGLPixelBuffer::allocateCompressed(const PixelBufferFormat& requested, const OpenGLDisplayCaps& caps)
{
    if (!caps.has(OpenGLDisplayCaps::OGL_ARB_TEXTURE_COMPRESSION))
        QUARN_THROW(quarn::core::Exception, "ARB_texture_compression not supported!");
    // S3TC needs its own extension on top of the general one.
    if (isS3TCFormat(m_glFormat.internalFormat)) {
        if (!caps.has(OpenGLDisplayCaps::OGL_EXT_TEXTURE_COMPRESSION_S3TC))
            QUARN_THROW(quarn::core::Exception, "EXT_texture_compression_s3tc not supported!");
    } else {
        // Other compressed formats get their storage now; S3TC gets it from
        // the upload.
        const BindScope bound(m_target, m_texture);
        const auto width = static_cast<GLsizei>(requested.getWidth());
        const auto height = static_cast<GLsizei>(requested.getHeight());
        const auto size = static_cast<GLsizei>(requested.getByteSize());
        switch (m_target) {
        case GL_TEXTURE_1D:
            glCompressedTexImage1DARB(m_target, 0, m_glFormat.internalFormat, width, 0, size, nullptr);
            break;
        case GL_TEXTURE_2D:
            glCompressedTexImage2DARB(m_target, 0, m_glFormat.internalFormat, width, height, 0, size,
                                      nullptr);
            break;
        case GL_TEXTURE_3D:
            glCompressedTexImage3DARB(m_target, 0, m_glFormat.internalFormat, width, height,
                                      static_cast<GLsizei>(requested.getDepth()), 0, size, nullptr);
            break;
        case GL_TEXTURE_CUBE_MAP:
            for (int face = 0; face < 6; ++face)
                glCompressedTexImage2DARB(cubeFace(face), 0, m_glFormat.internalFormat, width, height, 0,
                                          size, nullptr);
            break;
        default:
            QUARN_THROW(quarn::core::Exception, "Unsupported pixel buffer format!");
        }
        // Any error from the allocation is reported as a format the driver refuses.
        if (glGetError() != GL_NO_ERROR)
            QUARN_THROW(quarn::core::Exception,
                        "Invalid OpenGL format " + getEnumName(m_glFormat.internalFormat));
    }
}

void OpenGLPixelBuffer::allocateUncompressed(std::uint32_t flags, const OpenGLDisplayCaps& caps,
                                             std::uint32_t& width, std::uint32_t& height,
                                             std::uint32_t& depth)
{
    // A limit of 0 or below counts as 1; a negative one would turn into a huge number in the cast,
    // and 0 would shrink the texture to nothing.
    const auto maxSize = static_cast<std::uint32_t>(std::max(caps.maxTextureSize, 1));
    const auto max3DSize = static_cast<std::uint32_t>(std::max(caps.max3DTextureSize, 1));
    // With free sizes a texture is only cut to the limits: 5000x300 becomes 4096x300 if the limit
    // is 4096.
    if (caps.nonPowerOfTwoTextures) {
        width = std::min(width, maxSize);
        height = std::min(height, maxSize);
        depth = std::min(depth, max3DSize);
    } else {
        // Otherwise sizes are rounded up, 300x200 to 512x256. Width and height start at 2, so 1
        // becomes 2, while depth may stay 1, and a depth of 0 is kept for textures that have none.
        width = powerOfTwoSize(width, 2, maxSize);
        height = powerOfTwoSize(height, 2, maxSize);
        depth = depth == 0 ? 0 : powerOfTwoSize(depth, 1, max3DSize);
    }
    // Compression is a wish: if the extension or a compressed counterpart is lacking, a warning is
    // logged and the texture stays uncompressed.
    if (flags & FLAG_COMPRESS) {
        if (!caps.has(OpenGLDisplayCaps::OGL_ARB_TEXTURE_COMPRESSION))
            QUARN_LOG(LOG_WARNING)
                << "Can't compress texture because ARB_texture_compression is not supported" << std::endl;
        else if (unsigned compressed = getCompressedFormat(m_glFormat.internalFormat))
            m_glFormat.internalFormat = compressed;
        else
            QUARN_LOG(LOG_WARNING) << "Can't compress internal format "
                                   << getEnumName(m_glFormat.internalFormat) << std::endl;
    }
    // Allocates the storage and takes over the internal format the driver really chose, which
    // createImpl then translates back.
    m_glFormat.internalFormat = checkGLTexture(m_target, m_texture, m_glFormat, width, height, depth, flags);
}

PixelBufferFormat OpenGLPixelBuffer::shapeFormat(const PixelBufferFormat& requested,
                                                 const PixelFormat& actual, std::uint32_t width,
                                                 std::uint32_t height, std::uint32_t depth)
{
    // Textures keep their rows bottom-up, as OpenGL addresses them; a cube
    // map's faces stay as they come.
    const bool sameSize = width == requested.getWidth() && height == requested.getHeight();
    // The requested layout can be adopted only while the size is unchanged. If 300x200 was rounded
    // to 512x256, a new format is made from the allocated numbers.
    switch (requested.getDimension()) {
    case PixelBufferFormat::DIMENSION_1D:
        return width == requested.getWidth() ? PixelBufferFormat::adoptLayout(actual, requested)
                                             : PixelBufferFormat(width, actual);
    case PixelBufferFormat::DIMENSION_2D:
        return sameSize ? PixelBufferFormat::adoptLayout(actual, requested, true)
                        : PixelBufferFormat(width, height, actual, 0, 0, true);
    case PixelBufferFormat::DIMENSION_3D:
        return sameSize && depth == requested.getDepth()
                   ? PixelBufferFormat::adoptLayout(actual, requested, true)
                   : PixelBufferFormat(width, height, depth, actual, 0, true);
    case PixelBufferFormat::DIMENSION_CUBE:
        return PixelBufferFormat::adoptLayout(actual, requested, false);
    default:
        QUARN_THROW(quarn::core::Exception, "Unsupported pixel buffer format!");
    }
}

unsigned OpenGLPixelBuffer::checkGLTexture(unsigned target, unsigned texture, const GLFormat& format,
                                           std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                           std::uint32_t flags)
{
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);
    const auto internal = static_cast<GLint>(format.internalFormat);
    // Leaves the target unbound on each way out, including the exception at the end.
    const BindScope bound(target, texture);
    // The level query does not accept the cube map target itself, so cube maps are asked through
    // their first face.
    unsigned queried = target;
    switch (target) {
    case GL_TEXTURE_1D:
        // Null data makes OpenGL reserve the storage and leave its contents undefined.
        glTexImage1D(target, 0, internal, w, 0, format.pixelFormat, format.dataType, nullptr);
        break;
    case GL_TEXTURE_2D:
    case GL_TEXTURE_RECTANGLE_ARB:
        glTexImage2D(target, 0, internal, w, h, 0, format.pixelFormat, format.dataType, nullptr);
        break;
    case GL_TEXTURE_3D:
        glTexImage3DEXT(target, 0, internal, w, h, static_cast<GLsizei>(depth), 0, format.pixelFormat,
                        format.dataType, nullptr);
        break;
    case GL_TEXTURE_CUBE_MAP:
        for (int face = 0; face < 6; ++face)
            glTexImage2D(cubeFace(face), 0, internal, w, h, 0, format.pixelFormat, format.dataType, nullptr);
        queried = cubeFace(0);
        break;
    default:
        // Other targets get no storage and keep the format they came with.
        return format.internalFormat;
    }
    GLint result = 0;
    // The driver may pick a more exact format than the one asked for, such as GL_RGB8 for GL_RGB.
    glGetTexLevelParameteriv(queried, 0, GL_TEXTURE_INTERNAL_FORMAT, &result);
    if (flags & 2) {
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    }
    // The default minifying filter expects mipmaps and would leave a texture with one level
    // incomplete; GL_LINEAR reads that level alone. Rectangle textures cannot have mipmaps, so
    // they get it regardless of the flags.
    if ((flags & 2) || target == GL_TEXTURE_RECTANGLE_ARB) {
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    throwPendingError("quarn::opengl::OpenGLPixelBuffer::checkGLTexture");
    return static_cast<unsigned>(result);
}

// The order of the tests is the order of preference. Levels that come with the data win even over
// FLAG_NO_MIPMAPS and dynamic usage, and after the exclusions the driver's own methods go before
// the engine's. A cube map on a driver whose generation is marked unreliable skips both driver
// methods, passes the 3D and 1D tests and ends at MIPMAP_METHOD_ENGINE, while a 3D texture without
// driver support gets no mipmaps.
std::int32_t OpenGLPixelBuffer::chooseMipmapMethod(const OpenGLDisplayCaps& caps,
                                                   const PixelBufferFormat& format, std::uint32_t flags,
                                                   std::int32_t usage)
{
    if (format.getMipCount() > 0)
        return MIPMAP_METHOD_DATA;
    if ((flags & FLAG_NO_MIPMAPS) || (usage & USAGE_DYNAMIC))
        return MIPMAP_METHOD_NONE;
    if (format.isCompressed()) {
        QUARN_LOG(LOG_WARNING) << "Can't generate mipmaps for compressed textures!" << std::endl;
        return MIPMAP_METHOD_NONE;
    }
    if (format.hasChannelContent(Channel::PALETTE)) {
        QUARN_LOG(LOG_WARNING) << "Can't generate mipmaps for color-indexed textures!" << std::endl;
        return MIPMAP_METHOD_NONE;
    }
    // glGenerateMipmapEXT belongs to the frame-buffer object extension, hence this test.
    if (caps.has(OpenGLDisplayCaps::OGL_EXT_FRAMEBUFFER_OBJECT) && !caps.mipmapGenerationUnreliable)
        return MIPMAP_METHOD_GENERATE;
    if (caps.has(OpenGLDisplayCaps::OGL_SGIS_GENERATE_MIPMAP) && !caps.driverSideMipmapsDisabled &&
        !format.isCubeMap())
        return MIPMAP_METHOD_AUTOMATIC;
    if (format.getDimension() == PixelBufferFormat::DIMENSION_3D) {
        QUARN_LOG(LOG_WARNING) << "Can't generate mipmaps for 3D textures!" << std::endl;
        return MIPMAP_METHOD_NONE;
    }
    if (format.getDimension() == PixelBufferFormat::DIMENSION_1D) {
        QUARN_LOG(LOG_WARNING) << "Can't generate mipmaps for 1D textures!" << std::endl;
        return MIPMAP_METHOD_NONE;
    }
    return MIPMAP_METHOD_ENGINE;
}

void OpenGLPixelBuffer::destroyImpl()
{
    if (m_texture && hasContext()) {
        glBindTexture(m_target, 0);
        // Subtracted while the format still gives the size.
        addTextureMemory(-static_cast<std::int64_t>(getFormat().getByteSize()));
        deleteTextureName(m_texture);
    }
    // Without a context the texture cannot be deleted, but the fields are reset all the same, so a
    // second call finds nothing to release.
    m_texture = 0;
    m_glFormat = GLFormat{0, 0, GL_UNSIGNED_BYTE};
    m_attachment = 0;
}

void OpenGLPixelBuffer::uploadImpl(const void* data, std::uint32_t /*mipCount*/)
{
    // The mip count is not needed as a parameter because the format carries it.
    uploadTexture(m_target, getFormat(), m_texture, m_glFormat, data, m_mipmapMethod);
}

void OpenGLPixelBuffer::uploadTexture(unsigned target, const PixelBufferFormat& format, unsigned texture,
                                      const GLFormat& glFormat, const void* data, std::int32_t method)
{
    if (!isTransferable(glFormat))
        return;
    const TextureScope scope(target, texture);
    setByteAlignment();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Bytes of one face with its mipmaps; for textures that are not cube maps this is the whole
    // size.
    const std::uint32_t faceStride = format.getByteSize() / format.getFaceCount();
    // The iterator wants a writable pointer, but the upload only reads through it.
    const quarn::graphics::MipmapIterator top(format, const_cast<std::uint8_t*>(bytes));
    switch (method) {
    case MIPMAP_METHOD_NONE:
        uploadTextureLevel(bytes, top.getLevelFormat(), target, 0, glFormat, faceStride);
        // Limits sampling to the one level sent; with the default range the texture would be
        // incomplete under a mipmap filter.
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
        break;
    case MIPMAP_METHOD_GENERATE:
        uploadTextureLevel(bytes, top.getLevelFormat(), target, 0, glFormat, faceStride);
        // Has to follow the upload, as the smaller levels are computed from level 0.
        glGenerateMipmapEXT(target);
        break;
    case MIPMAP_METHOD_AUTOMATIC:
        // Must be on before level 0 is sent, since that upload is what makes the driver build the
        // chain. It is switched off again so that later uploads do not trigger it.
        glTexParameteri(target, GL_GENERATE_MIPMAP, GL_TRUE);
        uploadTextureLevel(bytes, top.getLevelFormat(), target, 0, glFormat, faceStride);
        glTexParameteri(target, GL_GENERATE_MIPMAP, GL_FALSE);
        break;
    case MIPMAP_METHOD_DATA:
    case MIPMAP_METHOD_ENGINE:
        // Both methods take the smaller levels from memory, so the block must already hold the
        // whole chain.
        for (quarn::graphics::MipmapIterator level(format, const_cast<std::uint8_t*>(bytes)); !level.atEnd();
             level.next())
            uploadTextureLevel(level.getData(), level.getLevelFormat(), target,
                               static_cast<int>(level.getLevel()), glFormat, faceStride);
        // The mip count leaves out the top level: with a count of 3 the levels are 0 to 3, and 3
        // is the highest.
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(format.getMipCount()));
        break;
    default:
        break;
    }
}

void OpenGLPixelBuffer::downloadTexture(unsigned target, const PixelBufferFormat& format, unsigned texture,
                                        const GLFormat& glFormat, void* data)
{
    if (!isTransferable(glFormat))
        return;
    const TextureScope scope(target, texture);
    const int faces = target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
    const std::uint32_t faceStride = format.getByteSize() / static_cast<std::uint32_t>(faces);
    for (int face = 0; face < faces; ++face) {
        // Image reads work on a single face, so a cube map is read through its six face targets,
        // each into its own part of the block.
        const unsigned faceTarget = faces == 6 ? cubeFace(face) : target;
        auto* bytes = static_cast<std::uint8_t*>(data) + std::size_t(face) * faceStride;
        for (quarn::graphics::MipmapIterator level(format, bytes); !level.atEnd(); level.next())
            downloadTextureLevel(level.getLevelFormat(), static_cast<int>(level.getLevel()), glFormat,
                                 level.getData(), faceTarget);
    }
}

void OpenGLPixelBuffer::setPalette(const quarn::graphics::Palette& palette)
{
    const OpenGLDisplayCaps* caps = getCaps();
    const std::uint32_t entries = palette.getEntryCount();
    if (entries > 0 && caps && caps->has(OpenGLDisplayCaps::OGL_EXT_PALETTED_TEXTURE) && glColorTableEXT) {
        // The table length must be a power of two: 100 entries give 128, 256 give 256, and 300
        // pass the loop at 256 and are raised to 512. Entries beyond 512 are left out, and unused
        // places stay black.
        std::uint32_t count = 1;
        while (count < entries && count < 256)
            count *= 2;
        if (entries > 256)
            count = 512;
        std::vector<std::uint8_t> table(std::size_t(count) * 3, 0);
        for (std::uint32_t i = 0; i < entries && i < count; ++i)
            PixelFormat::convertFromPixel(palette.getEntry(i).data(), PixelFormat::BGR888,
                                          &table[std::size_t(i) * 3]);
        glColorTableEXT(m_target, GL_RGB, static_cast<GLsizei>(count), GL_RGB, GL_UNSIGNED_BYTE,
                        table.data());
    }
    // The base class gets the palette in any case, also when the driver has no use for it.
    PixelBuffer::setPalette(palette);
}

void* OpenGLPixelBuffer::lockImpl(int mode, std::uint32_t first, std::uint32_t count)
{
    // Without a texture (the display is closed) the block is the kept copy
    // itself. An inner lock of a nested pair works on the outer one's block,
    // which must neither be replaced nor read back over.
    if (m_texture && m_lockDepth == 0) {
        allocateSystemCopy();
        // A lock in LOCK_WRITE mode saves the download, so its holder must not expect the old
        // pixels in the block.
        if (mode != LOCK_WRITE)
            downloadTexture(m_target, getFormat(), m_texture, m_glFormat, getData());
    } else if (!getData() && getSizeInBytes() != 0) {
        allocateSystemCopy();
    }
    ++m_lockDepth;
    // Set and never cleared by a lock, so a writing lock nested in a reading one still makes the
    // outermost unlock upload.
    if (mode & 1)
        m_dirty = true;
    return PixelBuffer::lockImpl(mode, first, count);
}

void OpenGLPixelBuffer::unlockImpl()
{
    // An unlock without a lock is ignored and cannot push the depth below 0.
    if (m_lockDepth <= 0)
        return;
    // Only the outermost unlock goes on. Without a texture the block stays, as it is the only copy
    // of the pixels.
    if (--m_lockDepth > 0 || !m_texture)
        return;
    if (m_dirty) {
        m_dirty = false;
        uploadTexture(m_target, getFormat(), m_texture, m_glFormat, getData(), MIPMAP_METHOD_NONE);
    }
    dropSystemCopy();
}

void OpenGLPixelBuffer::compile(const quarn::graphics::VertexBuffer* layout)
{
    if (getSizeInBytes() == 0 || isCompiled())
        return;
    PixelBuffer::compile(layout);
    // After createImpl the texture already exists, so there is nothing to make; the rest serves
    // buffers that uncompile has emptied.
    if (m_texture || !hasContext())
        return;
    m_texture = generateTextureName();
    // uncompile saves no depth pixels, so a depth texture only gets new storage of its size and
    // must be drawn again.
    if (m_glFormat.pixelFormat == GL_DEPTH_COMPONENT) {
        const PixelBufferFormat& format = getFormat();
        m_glFormat.internalFormat = checkGLTexture(m_target, m_texture, m_glFormat, format.getWidth(),
                                                   format.getHeight(), format.getDepth(), getFlags());
    } else {
        // The upload computes the addresses of further levels and faces from this pointer, so it
        // must not be null.
        if (!getData())
            allocateSystemCopy();
        uploadImpl(getData(), getFormat().getMipCount());
    }
    // Balances what uncompile subtracted when it deleted the previous texture.
    addTextureMemory(getFormat().getByteSize());
    dropSystemCopy();
}

void OpenGLPixelBuffer::uncompile()
{
    if (!isCompiled())
        return;
    if (getFormat().getByteSize() != 0 && hasContext() && m_texture) {
        if (isTransferable(m_glFormat)) {
            // The pixels are read back before the texture goes, and the block is kept so that
            // compile can send it again.
            allocateSystemCopy();
            downloadTexture(m_target, getFormat(), m_texture, m_glFormat, getData());
        }
        addTextureMemory(-static_cast<std::int64_t>(getFormat().getByteSize()));
        deleteTextureName(m_texture);
        m_texture = 0;
    }
    // Called last, after the steps that needed the texture; it also runs when there was no texture
    // to save.
    PixelBuffer::uncompile();
}

void OpenGLPixelBuffer::bind(int)
{
    // An uncompiled buffer is compiled at its first use. The unit argument is ignored, so the
    // texture goes to the unit that is active.
    if (!isCompiled())
        compile(nullptr);
    glBindTexture(m_target, m_texture);
}

void OpenGLPixelBuffer::unbind()
{
    // After the display has closed no OpenGL call is made.
    if (quarn::graphics::Display::isDisplayOpen())
        glBindTexture(m_target, 0);
}

} // namespace quarn::opengl
