#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace quarn::graphics {

// One channel of a pixel format (Part 4.120). Only the part of the pixel
// format that display modes need lives here so far: the channel list, its
// sizes, validity, equality, order and text. The named formats beyond
// RGBA8888, the mask constructor, the conversions and the registrations
// belong to the pixel-format issue.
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

    // Lexicographic by content, type, bit count, shift and swap flag.
    bool operator<(const Channel& other) const;

    std::int32_t m_content = 0;
    std::int32_t m_type = 0;
    std::uint32_t m_bitCount = 0;
    std::uint32_t m_shift = 0;
    std::int32_t m_swapBytes = 0;
};

class PixelFormat
{
public:
    enum ByteOrder : std::int32_t { BYTE_ORDER_LSB_FIRST = 0, BYTE_ORDER_MSB_FIRST = 1 };
    static constexpr unsigned MAX_CHANNELS = 8;

    // Constant-initialised where the channels are constants, so the named
    // formats are ready before any static initializer runs.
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

    constexpr void clear() { *this = PixelFormat(); }
    // A ninth channel is ignored.
    constexpr void addChannel(const Channel& channel)
    {
        if (m_channelCount >= MAX_CHANNELS)
            return;
        m_channels[m_channelCount++] = channel;
        updateOffsets();
        updateBlockSize();
    }
    // Shifts, total bits and bytes per pixel from the channels.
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

    bool isValid() const;
    std::string toString() const;

    std::uint32_t getChannelCount() const { return m_channelCount; }
    const Channel& getChannel(unsigned index) const { return m_channels[index]; }
    std::uint32_t getTotalBits() const { return m_totalBits; }
    std::uint32_t getBytesPerPixel() const { return m_bytesPerPixel; }
    ByteOrder getByteOrder() const { return m_byteOrder; }
    void setByteOrder(ByteOrder order) { m_byteOrder = order; }
    std::uint32_t getBlockSize() const { return m_blockSize; }

    // Equal when they describe the same bytes (Part 4.120).
    bool operator==(const PixelFormat& other) const;
    bool operator!=(const PixelFormat& other) const { return !(*this == other); }
    // The order of formats: channel count, then the channels in order by the
    // channel order, then the byte order.
    bool operator<(const PixelFormat& other) const;

    // A8 B8 G8 R8 from bit 0, bytes R G B A in memory.
    static const PixelFormat RGBA8888;

private:
    constexpr void updateBlockSize()
    {
        if (m_channelCount > 0 && m_channels[0].m_content == Channel::DXT1) {
            m_blockSize = 8;
            return;
        }
        if (m_channelCount > 0 && m_channels[0].m_content >= Channel::DXT2 && m_channels[0].m_content <= Channel::DXT5) {
            m_blockSize = 16;
            return;
        }
        std::uint32_t bits = 0;
        for (unsigned i = 0; i < m_channelCount; ++i)
            bits += m_channels[i].m_bitCount;
        m_blockSize = static_cast<std::uint8_t>(((bits % 256) + 7) / 8);
    }

    Channel m_channels[MAX_CHANNELS];
    std::uint32_t m_totalBits = 0;
    std::uint32_t m_bytesPerPixel = 0;
    ByteOrder m_byteOrder = BYTE_ORDER_LSB_FIRST;
    std::uint8_t m_channelCount = 0;
    std::uint8_t m_blockSize = 0;
};

std::ostream& operator<<(std::ostream& out, const PixelFormat& format);

} // namespace quarn::graphics
