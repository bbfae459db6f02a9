#pragma once

#include <array>
#include <cstdint>

#include "quarn/core/memory/iteratort.h"
#include "quarn/core/refcounted.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/displaybuffer.h"
#include "quarn/graphics/palette.h"
#include "quarn/graphics/pixelbufferformat.h"
#include "quarn/graphics/pixelconverter.h"

namespace quarn::graphics {

class PixelFormatConverter;
class PixelIterator;

// Pixels of one, two or three dimensions or of a cube map, with optional mip
// levels. Loads pixel data of any format and size, converting, rescaling,
// flipping, premultiplying and mip-mapping as the buffer's format needs; the
// back end (an image in system memory, a texture) supplies the storage.
class PixelBuffer : public quarn::core::RefCounted, public DisplayBuffer
{
public:
    enum Flag : std::uint32_t { FLAG_NO_MIPMAPS = 16, FLAG_PREMULTIPLY_ALPHA = 32 };
    using Pixel = std::array<std::uint8_t, 4>;

    explicit PixelBuffer(Usage usage);
    PixelBuffer(const PixelBuffer& other);
    ~PixelBuffer() override;

    // The byte store has a private release of its own.
    using quarn::core::RefCounted::release;

    void writeRegion(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height, const void* data,
                     std::uint32_t rowBytes)
    {
        writeRegionImpl(x, y, width, height, data, rowBytes);
    }
    virtual void setPalette(const Palette& palette);
    // Every pixel of every level and face becomes the colour.
    virtual void fill(const Color& color);

    // Storage for the format (the back end may adapt it); nothing happens
    // when the buffer already has that layout, mip count and flags.
    void create(const PixelBufferFormat& format, std::uint32_t flags);
    void create(std::uint32_t width, std::uint32_t height, const PixelFormat& format);
    void destroyContents();
    // Loads data of any format, converting it to the buffer's format.
    void setContents(const void* data, const PixelBufferFormat& format, const Palette* palette, std::uint32_t flags);
    void createFromPixels(const PixelFormat& format, std::uint32_t width, std::uint32_t height, const void* data,
                          const Palette* palette);
    void copyFrom(const PixelBuffer& other);
    void copyFrom(const PixelBuffer& other, std::uint32_t flags);

    // Converts the contents; UnsupportedPixelFormatException for palette
    // targets and pairs no converter handles.
    void setPixelFormat(const PixelFormat& format);
    void scale(std::uint32_t width, std::uint32_t height);
    void adaptTo(const PixelBufferFormat& format);

    // R, G, B, A; 0, 0, 0, 0 outside the buffer.
    Pixel getPixel(std::int64_t x, std::int64_t y) const;
    Pixel sampleBilinear(float x, float y) const;
    // Makes the target a GRAYSCALE copy.
    void toGrayscale(PixelBuffer& target) const;
    // Walks the pixels as R, G, B, A under a lock of the given mode.
    PixelIterator pixels(int mode = LOCK_READ);

    bool created() const { return m_format.getByteSize() != 0; }
    const PixelBufferFormat& getFormat() const { return m_format; }
    const PixelFormat& getPixelFormat() const { return m_format; }
    const Palette& getPalette() const { return m_palette; }
    Palette& getPalette() { return m_palette; }
    std::uint32_t getFlags() const { return m_flags; }
    std::uint32_t getWidth() const { return m_format.getWidth(); }
    std::uint32_t getHeight() const { return m_format.getHeight(); }
    std::uint32_t getDepth() const { return m_format.getDepth(); }

    // Locks the whole store for reading from a const buffer; the lock state
    // counts it like any other read lock.
    const std::uint8_t* lockForReading() const;
    void unlockReading() const;

    // Scoped locks of the whole store.
    class ReadLock
    {
    public:
        explicit ReadLock(const PixelBuffer& buffer) : m_buffer(buffer), m_bytes(buffer.lockForReading()) {}
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;
        ~ReadLock() { m_buffer.unlockReading(); }
        const std::uint8_t* bytes() const { return m_bytes; }

    private:
        const PixelBuffer& m_buffer;
        const std::uint8_t* m_bytes;
    };
    class WriteLock
    {
    public:
        WriteLock(PixelBuffer& buffer, int mode)
            : m_buffer(buffer), m_bytes(static_cast<std::uint8_t*>(buffer.lock(mode, 0, buffer.getCount())))
        {
        }
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;
        ~WriteLock() { m_buffer.unlock(); }
        std::uint8_t* bytes() const { return m_bytes; }

    private:
        PixelBuffer& m_buffer;
        std::uint8_t* m_bytes;
    };

protected:
    // The format the storage really gets.
    virtual PixelBufferFormat createImpl(const PixelBufferFormat& format, std::uint32_t flags) = 0;
    virtual void destroyImpl() = 0;
    // The complete data of the buffer's format, all levels and faces.
    virtual void uploadImpl(const void* data, std::uint32_t mipCount) = 0;
    virtual void writeRegionImpl(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                                 const void* data, std::uint32_t rowBytes);
    virtual void setPixelFormatImpl(const PixelFormat& format, PixelFormatConverter& converter);

private:
    void uploadWhole(const void* data, std::uint32_t size, std::uint32_t mipCount);

    PixelBufferFormat m_format;
    Palette m_palette;
    std::uint32_t m_flags = 0;
};

using PixelBufferRefPtr = quarn::core::RefPtr<PixelBuffer>;

// Walks the pixels of a locked buffer, reading each as R, G, B, A; ends the
// lock when it goes away.
class PixelIterator : public quarn::core::IteratorT<PixelBuffer, std::uint8_t>
{
public:
    PixelIterator(PixelBuffer& buffer, int mode);

    PixelBuffer::Pixel operator*() const;
    // Writes R, G, B, A into the current pixel in the buffer's format.
    void set(const PixelBuffer::Pixel& rgba) const;

private:
    PixelFormat m_format;
    const Palette* m_palette;
    PixelConverterRefPtr m_reader;
    PixelConverterRefPtr m_writer;
};

// What can answer single pixels (textures).
class PixelSource
{
public:
    virtual ~PixelSource() = default;
    virtual PixelBuffer::Pixel getPixel(std::int64_t x, std::int64_t y) const = 0;

    const PixelBufferFormat& getFormat() const { return m_format; }
    std::uint32_t getWidth() const { return m_format.getWidth(); }
    std::uint32_t getHeight() const { return m_format.getHeight(); }
    std::uint32_t getDepth() const { return m_format.getDepth(); }

protected:
    PixelBufferFormat m_format;
};

} // namespace quarn::graphics
