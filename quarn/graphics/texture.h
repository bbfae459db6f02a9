#pragma once

#include <cstdint>
#include <string>

#include "quarn/core/identifier.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/graphics/pixelbufferresource.h"

namespace quarn::graphics {

class Display;

// The resource through which images reach the device: one pixel buffer made
// by the display, the format of its contents, and single-pixel reads for the
// processor side. Loaded textures are kept in the resource manager under
// their file name, so every user of a name shares one texture.
class Texture : public PixelBufferResource, public PixelSource, public quarn::core::Updateable
{
public:
    // Flag 2 of the pixel-buffer creation flags: clamp to the edge and filter
    // linearly without mipmaps.
    static constexpr std::uint32_t FLAG_CLAMP_LINEAR = 2;
    // The kind of resource a texture is.
    static const quarn::core::Identifier RESOURCE_ID;

    // On the display singleton.
    Texture();
    explicit Texture(Display& display);
    // Shares the buffer; loaded when it has contents.
    explicit Texture(PixelBuffer* buffer);
    Texture(const Texture& other);
    ~Texture() override;

    std::string toString() const override;
    void update(double, double) override {}

    // Storage for the format, with the flags; the requested format is kept
    // as the logical format even when the back end adapts it.
    void create(const PixelBufferFormat& format, std::uint32_t flags);
    void create(std::int32_t width, std::int32_t height, const PixelFormat& format, std::uint32_t flags);
    // Loads the source's contents, converting them to the buffer's format.
    void copyFrom(const PixelBuffer& source, std::uint32_t flags);
    // Becomes the other texture: its source, its state and its pixel buffer,
    // which both then share; a loaded one with a fresh serial.
    void assign(const Texture& other);

    // One pixel in logical coordinates, wrapping around in both directions;
    // transparent black for a texture without contents.
    PixelBuffer::Pixel getPixel(std::int64_t x, std::int64_t y) const override;
    // The same as one RGBA8888 word (R in the lowest byte).
    std::uint32_t getPixelValue(std::int32_t x, std::int32_t y) const;

    // The texture loaded from the file, registered under the name; the
    // registered one when it has contents. FileNotFoundException when the
    // file cannot be opened.
    static quarn::core::RefPtr<Texture> loadFromFileWithFlags(const std::string& fileName, std::uint32_t flags);
    static quarn::core::RefPtr<Texture> loadFromFile(const std::string& fileName);
    // Null, with the error logged, when the file cannot be loaded.
    static quarn::core::RefPtr<Texture> tryLoadFromFile(const std::string& fileName);
    // The texture registered under the name when it has contents, else a new
    // unregistered texture holding a copy of the buffer.
    static quarn::core::RefPtr<Texture> loadFromBuffer(const PixelBuffer& buffer, const std::string& name,
                                                       std::uint32_t flags);

    Display* getDisplay() const { return m_display; }
    // 0 RGB888, 1 RGBA8888, 2 anything else: picks the fast paths of getPixel.
    std::int32_t getFormatClass() const { return m_formatClass; }

protected:
    // On the display, with a pixel buffer of that usage.
    Texture(Display& display, DisplayBufferUsageContainer::Usage usage);

    void loadImpl(quarn::assets::Asset& asset) override;

    // New contents: a fresh serial, and the display binds textures again.
    void contentsChanged();

    Display* m_display;
    std::int32_t m_formatClass = 2;
};

using TextureRefPtr = quarn::core::RefPtr<Texture>;

} // namespace quarn::graphics
