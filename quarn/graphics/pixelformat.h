#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace quarn::graphics {

class Palette;

// One channel of a pixel format: what it holds, its data type, its width and
// its position inside the pixel value.
struct Channel
{
    enum Content : std::int32_t {
        NONE = 0,
        IGNORED = 16,
        RED = 17,
        GREEN = 18,
        BLUE = 19,
        ALPHA = 20,
        PALETTE = 21,
        LUMINANCE = 22,
        DEPTH = 23,
        STENCIL = 24,
        DXT1 = 25,
        DXT2 = 26,
        DXT3 = 27,
        DXT4 = 28,
        DXT5 = 29
    };
    enum Type : std::int32_t {
        TYPE_NONE = 0,
        TYPE_UNSIGNED = 1,
        TYPE_SIGNED = 2,
        TYPE_FLOAT = 3,
        TYPE_COMPRESSED = 4
    };

    constexpr Channel() = default;
    constexpr Channel(std::int32_t content, std::uint32_t bitCount, std::int32_t type)
        : m_content(content), m_type(type), m_bitCount(bitCount)
    {
    }

    bool isValid() const;
    bool isByteAligned() const;
    std::string toString() const;

    std::uint32_t getBitCount() const { return m_bitCount; }
    std::uint32_t getShift() const { return m_shift; }

    static constexpr bool isCompressedContent(std::int32_t content) { return content >= DXT1 && content <= DXT5; }

    // Lexicographic by content, type, bit count, shift and swap flag.
    bool operator<(const Channel& other) const;

    std::int32_t m_content = 0;
    std::int32_t m_type = 0;
    std::uint32_t m_bitCount = 0;
    std::uint32_t m_shift = 0;
    std::int32_t m_swapBytes = 0;
};

// The layout of one pixel: up to eight channels from bit 0 upward and the
// byte order in which the pixel value lies in memory. A plain value.
class PixelFormat
{
public:
    enum ByteOrder : std::int32_t { BYTE_ORDER_LSB_FIRST = 0, BYTE_ORDER_MSB_FIRST = 1 };
    static constexpr unsigned MAX_CHANNELS = 8;

    constexpr PixelFormat() = default;
    constexpr explicit PixelFormat(const Channel& c0, ByteOrder order = BYTE_ORDER_LSB_FIRST) : m_byteOrder(order)
    {
        addChannel(c0);
    }
    constexpr PixelFormat(const Channel& c0, const Channel& c1, ByteOrder order = BYTE_ORDER_LSB_FIRST)
        : m_byteOrder(order)
    {
        addChannel(c0);
        addChannel(c1);
    }
    constexpr PixelFormat(const Channel& c0, const Channel& c1, const Channel& c2,
                          ByteOrder order = BYTE_ORDER_LSB_FIRST)
        : m_byteOrder(order)
    {
        addChannel(c0);
        addChannel(c1);
        addChannel(c2);
    }
    constexpr PixelFormat(const Channel& c0, const Channel& c1, const Channel& c2, const Channel& c3,
                          ByteOrder order = BYTE_ORDER_LSB_FIRST)
        : m_byteOrder(order)
    {
        addChannel(c0);
        addChannel(c1);
        addChannel(c2);
        addChannel(c3);
    }
    // From the channel masks of a file header; channels ordered by mask,
    // bits a 32-bit pixel leaves unused become an IGNORED channel.
    PixelFormat(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask, std::uint32_t alphaMask,
                std::uint32_t bitsPerPixel);

    void clear() { *this = PixelFormat(); }
    // A ninth channel is ignored.
    constexpr void addChannel(const Channel& channel)
    {
        if (m_channelCount >= MAX_CHANNELS)
            return;
        m_channels[m_channelCount++] = channel;
        updateOffsets();
        m_blockSize = blockSize(m_channelCount, *this);
    }
    // Shifts from the channel widths, total bits and bytes per pixel.
    constexpr void updateOffsets()
    {
        std::uint32_t shift = 0;
        for (unsigned i = 0; i < m_channelCount; ++i) {
            m_channels[i].m_shift = shift;
            shift += m_channels[i].m_bitCount;
        }
        m_totalBits = shift;
        m_bytesPerPixel = (m_totalBits + 4) / 8;
    }
    // Bytes of a 4x4 block for compressed formats, else the bytes of one
    // pixel rounded up, for the first count channels.
    static constexpr std::uint8_t blockSize(int count, const PixelFormat& format)
    {
        if (count <= 0)
            return 0;
        const std::int32_t first = format.m_channels[0].m_content;
        if (first == Channel::DXT1)
            return 8;
        if (Channel::isCompressedContent(first))
            return 16;
        std::uint32_t bits = 0;
        for (int i = 0; i < count && i < int(MAX_CHANNELS); ++i)
            bits += format.m_channels[i].m_bitCount;
        return static_cast<std::uint8_t>(((bits % 256) + 7) / 8);
    }
    void setBlockSize(std::uint8_t size) { m_blockSize = size; }

    // The channels in reverse order with the swap flag of wide channels
    // toggled: RGB888 becomes BGR888.
    PixelFormat reversed() const;

    bool isValid() const;
    std::string toString() const;

    bool hasChannelContent(std::int32_t content) const { return findChannel(content) >= 0; }
    // Index of the first channel of that content, or -1.
    int findChannel(std::int32_t content) const;
    std::uint32_t getChannelBits(std::int32_t content) const;
    // The type all channels share (channels of type 0 aside); 0 when mixed.
    std::int32_t getCommonType() const;
    bool hasCompressedType() const;
    bool isCompressed() const;
    bool hasColor() const;
    bool hasAlpha() const;
    // A channel of 16 bits or more stored in the opposite byte order.
    bool hasSwappedChannels() const;

    std::uint32_t getChannelCount() const { return m_channelCount; }
    const Channel& getChannel(unsigned index) const { return m_channels[index]; }
    std::uint32_t getTotalBits() const { return m_totalBits; }
    std::uint32_t getBytesPerPixel() const { return m_bytesPerPixel; }
    ByteOrder getByteOrder() const { return m_byteOrder; }
    void setByteOrder(ByteOrder order) { m_byteOrder = order; }
    std::uint32_t getBlockSize() const { return m_blockSize; }

    // Equal when they describe the same bytes: a format equals its
    // channel-reversed twin of the other byte order.
    bool operator==(const PixelFormat& other) const;
    bool operator!=(const PixelFormat& other) const { return !(*this == other); }
    // The order of formats: channel count, then the channels in order by the
    // channel order, then the byte order.
    bool operator<(const PixelFormat& other) const;

    // One pixel to 4 bytes R, G, B, A (starting from 0, 0, 0, 255) and back;
    // UnsupportedPixelFormatException when no direct converter exists.
    static void convertToPixel(const PixelFormat& format, const void* pixel, std::uint8_t* rgba,
                               const Palette* palette = nullptr);
    static void convertFromPixel(const std::uint8_t* rgba, const PixelFormat& format, void* pixel);

    // The registered formats; the names spell the bytes in memory.
    static const PixelFormat& GRAYSCALE;
    static const PixelFormat& RGB888;
    static const PixelFormat& BGR888;
    static const PixelFormat& RGBA8888;
    static const PixelFormat& BGRA8888;
    static const PixelFormat& ARGB8888;
    static const PixelFormat& ABGR8888;
    static const PixelFormat& RGBX8888;
    static const PixelFormat& BGRX8888;
    static const PixelFormat& XRGB8888;
    static const PixelFormat& XBGR8888;
    // Used by the image code, not registered.
    static const PixelFormat& PALETTE8;
    static const PixelFormat& COMPRESSED_DXT1;
    static const PixelFormat& COMPRESSED_DXT1A;
    static const PixelFormat& COMPRESSED_DXT2;
    static const PixelFormat& COMPRESSED_DXT3;
    static const PixelFormat& COMPRESSED_DXT4;
    static const PixelFormat& COMPRESSED_DXT5;

    // Recomputes the offsets and block sizes of the predefined formats;
    // a start-up step.
    static void finishPredefinedFormats();
    static unsigned predefinedFormatCount();

private:
    Channel m_channels[MAX_CHANNELS];
    std::uint32_t m_totalBits = 0;
    std::uint32_t m_bytesPerPixel = 0;
    ByteOrder m_byteOrder = BYTE_ORDER_LSB_FIRST;
    std::uint8_t m_channelCount = 0;
    std::uint8_t m_blockSize = 0;
};

std::ostream& operator<<(std::ostream& out, const PixelFormat& format);

} // namespace quarn::graphics
