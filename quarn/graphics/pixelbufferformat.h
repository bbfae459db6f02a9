#pragma once

#include <cstdint>
#include <string>

#include "quarn/graphics/graphicsexception.h"
#include "quarn/graphics/pixelformat.h"

namespace quarn::graphics {

// The pixel format of a buffer together with its size, dimension, mip
// levels and row order. Byte sizes are computed in 64 bits and refused above
// MAX_BYTE_SIZE, so a size read from a file can never wrap around.
class PixelBufferFormat : public PixelFormat
{
public:
    enum Dimension : std::uint32_t { DIMENSION_1D = 1, DIMENSION_2D = 2, DIMENSION_3D = 3, DIMENSION_CUBE = 4 };
    // A mip count of all bits set asks for the full chain.
    static constexpr std::uint32_t FULL_MIPS = 0xFFFFFFFFu;
    static constexpr std::uint64_t MAX_BYTE_SIZE = 0x7FFFFFFFu;

    PixelBufferFormat() = default;
    PixelBufferFormat(std::uint32_t width, const PixelFormat& format);
    PixelBufferFormat(std::uint32_t width, std::uint32_t height, const PixelFormat& format,
                      std::uint32_t byteSize = 0, std::uint32_t mipCount = 0, bool flipped = false);
    PixelBufferFormat(std::uint32_t width, std::uint32_t height, std::uint32_t depth, const PixelFormat& format,
                      std::uint32_t byteSize = 0, bool flipped = false);
    PixelBufferFormat(std::uint32_t dimension, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                      const PixelFormat& format, std::uint32_t rowBytes = 0, std::uint32_t byteSize = 0,
                      std::uint32_t mipCount = 0, bool flipped = false);

    // The pixel format with the layout (dimension, sizes, mips, row order) of another.
    static PixelBufferFormat adoptLayout(const PixelFormat& format, const PixelBufferFormat& layout);
    static PixelBufferFormat adoptLayout(const PixelFormat& format, const PixelBufferFormat& layout, bool flipped);
    static bool sameLayout(const PixelBufferFormat& a, const PixelBufferFormat& b);

    // Halvings until every size is 1: 1x1 gives 0, 8x2 gives 3.
    static std::uint32_t fullMipCount(std::uint32_t width, std::uint32_t height, std::uint32_t depth);
    // Bytes of levels 0 to mipCount, in 64 bits.
    static std::uint64_t computeByteSize(const PixelFormat& format, std::uint32_t dimension, std::uint32_t width,
                                         std::uint32_t height, std::uint32_t depth, std::uint32_t mipCount);
    static std::uint32_t computeRowBytes(const PixelFormat& format, std::uint32_t width);

    PixelBufferFormat nextLevel() const;
    void setMipCount(std::uint32_t count);
    void setFlipped(bool flipped) { m_flipped = flipped; }

    const PixelFormat& getPixelFormat() const { return *this; }
    std::uint32_t getRowBytes() const { return m_rowBytes; }
    std::uint32_t getByteSize() const { return m_byteSize; }
    std::uint32_t getDimension() const { return m_dimension; }
    std::uint32_t getWidth() const { return m_width; }
    std::uint32_t getHeight() const { return m_height; }
    std::uint32_t getDepth() const { return m_depth; }
    std::uint32_t getPixelCount() const { return m_pixelCount; }
    std::uint32_t getMipCount() const { return m_mipCount; }
    bool isFlipped() const { return m_flipped != 0; }
    bool isCubeMap() const { return m_dimension == DIMENSION_CUBE; }
    std::uint32_t getFaceCount() const { return isCubeMap() ? 6 : 1; }

    std::string toString() const;

private:
    void finish(std::uint32_t rowBytes, std::uint32_t byteSize, std::uint32_t mipCount);
    std::uint32_t widthFromRowBytes() const;
    std::uint32_t computeByteSize(std::uint32_t width) const;

    std::uint32_t m_rowBytes = 0;
    std::uint32_t m_byteSize = 0;
    std::uint32_t m_dimension = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_depth = 0;
    std::uint32_t m_pixelCount = 0;
    std::uint32_t m_mipCount = 0;
    std::int32_t m_flipped = 0;
};

class UnsupportedPixelBufferFormatException : public GraphicsException
{
public:
    UnsupportedPixelBufferFormatException(const PixelBufferFormat& format, const char* file, int line,
                                          const char* function)
        : GraphicsException("Pixel buffer format not supported by this operation: " + format.toString(), file, line,
                            function)
    {
    }
    UnsupportedPixelBufferFormatException(const std::string& message, const char* file, int line,
                                          const char* function)
        : GraphicsException(message, file, line, function)
    {
    }
};

} // namespace quarn::graphics
