#pragma once

#include <cstdint>

#include "quarn/graphics/pixelbuffer.h"
#include "quarn/opengl/glformat.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::opengl {

struct OpenGLDisplayCaps;

// The pixel buffer of the OpenGL display: its storage is a texture object.
// Pixels live on the device only; a system-memory copy exists while the
// buffer is locked and between uncompile (the display closing) and the next
// compile. Texture memory is counted in the display statistics.
class OpenGLPixelBuffer : public quarn::graphics::PixelBuffer
{
public:
    // How mip levels reach the texture.
    enum MipmapMethod : std::int32_t {
        MIPMAP_METHOD_NONE = 0,
        // The levels the data brings.
        MIPMAP_METHOD_DATA = 1,
        // Levels the engine makes.
        MIPMAP_METHOD_ENGINE = 2,
        // glGenerateMipmapEXT after level 0.
        MIPMAP_METHOD_GENERATE = 3,
        // GL_GENERATE_MIPMAP while level 0 is uploaded.
        MIPMAP_METHOD_AUTOMATIC = 4
    };
    // Creation flags read here besides FLAG_NO_MIPMAPS.
    static constexpr std::uint32_t FLAG_COMPRESS = 4;
    static constexpr std::uint32_t FLAG_SRGB = 64;

    OpenGLPixelBuffer(Usage usage, quarn::graphics::Display* display);
    // A copy would own the same texture name.
    OpenGLPixelBuffer(const OpenGLPixelBuffer&) = delete;
    ~OpenGLPixelBuffer() override;

    // Whatever reaches it from a file: the stored size stays, no block is
    // made, since the pixels belong on the device.
    void setSizeInBytes(std::uint32_t size) override;
    void setPalette(const quarn::graphics::Palette& palette) override;

    void compile(const quarn::graphics::VertexBuffer* layout) override;
    void uncompile() override;
    void bind(int unit) override;
    void unbind() override;

    unsigned getTexture() const { return m_texture; }
    unsigned getTarget() const { return m_target; }
    const GLFormat& getGLFormat() const { return m_glFormat; }
    std::int32_t getMipmapMethod() const { return m_mipmapMethod; }
    // The attachment point in a frame-buffer object; 0 when none.
    unsigned getAttachment() const { return m_attachment; }
    void setAttachment(unsigned attachment) { m_attachment = attachment; }

    // Texture names made and not yet deleted, process-wide.
    static std::size_t getLiveTextureCount();
    static unsigned generateTextureName();
    static void deleteTextureName(unsigned name);

    static std::int32_t chooseMipmapMethod(const OpenGLDisplayCaps& caps,
                                           const quarn::graphics::PixelBufferFormat& format,
                                           std::uint32_t flags, std::int32_t usage);
    // Allocates level 0 without data and returns the internal format the
    // driver chose.
    static unsigned checkGLTexture(unsigned target, unsigned texture, const GLFormat& format,
                                   std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                   std::uint32_t flags);
    static void uploadTexture(unsigned target, const quarn::graphics::PixelBufferFormat& format,
                              unsigned texture, const GLFormat& glFormat, const void* data,
                              std::int32_t method);
    static void downloadTexture(unsigned target, const quarn::graphics::PixelBufferFormat& format,
                                unsigned texture, const GLFormat& glFormat, void* data);

protected:
    quarn::graphics::PixelBufferFormat createImpl(const quarn::graphics::PixelBufferFormat& format,
                                                  std::uint32_t flags) override;
    void destroyImpl() override;
    void uploadImpl(const void* data, std::uint32_t mipCount) override;
    void* lockImpl(int mode, std::uint32_t first, std::uint32_t count) override;
    void unlockImpl() override;

private:
    // The display while it exists and knows the buffer; null otherwise.
    quarn::graphics::Display* getDisplay() const;
    const OpenGLDisplayCaps* getCaps() const;
    void addTextureMemory(std::int64_t bytes) const;
    void allocateSystemCopy();
    void dropSystemCopy();
    // Storage for the texture; the uncompressed one adapts the size to the
    // driver.
    void allocateCompressed(const quarn::graphics::PixelBufferFormat& requested,
                            const OpenGLDisplayCaps& caps);
    void allocateUncompressed(std::uint32_t flags, const OpenGLDisplayCaps& caps, std::uint32_t& width,
                              std::uint32_t& height, std::uint32_t& depth);
    static quarn::graphics::PixelBufferFormat shapeFormat(const quarn::graphics::PixelBufferFormat& requested,
                                                          const quarn::graphics::PixelFormat& actual,
                                                          std::uint32_t width, std::uint32_t height,
                                                          std::uint32_t depth);

    quarn::graphics::Display* m_display;
    unsigned m_texture = 0;
    GLFormat m_glFormat;
    unsigned m_target;
    bool m_dirty = false;
    unsigned m_attachment = 0;
    std::int32_t m_mipmapMethod = MIPMAP_METHOD_NONE;
    // Nested locks share one block; the outermost unlock uploads it.
    std::int32_t m_lockDepth = 0;
};

using OpenGLPixelBufferRefPtr = quarn::core::RefPtr<OpenGLPixelBuffer>;

} // namespace quarn::opengl
