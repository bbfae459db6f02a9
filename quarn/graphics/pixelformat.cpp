/*
 * Describes pixels as lists of channels and answers what they hold, whether two layouts mean the
 * same bytes and how they print. The predefined formats are file-local objects exposed through
 * const references. Channels are listed from bit 0 upward, so with the most significant byte first
 * their order runs against the bytes in memory. Single-pixel conversion is handed to a
 * PixelConverter between the given format and RGBA8888.
 */
#include "quarn/graphics/pixelformat.h"

#include <algorithm>
#include <bit>
#include <ostream>
#include <tuple>
#include <vector>

#include "quarn/graphics/pixelconverter.h"
#include "quarn/graphics/pixelformatexception.h"

namespace quarn::graphics {

namespace {

// Null for an unknown content, which Channel::toString turns into an empty string.
const char* contentLetter(std::int32_t content)
{
    switch (content) {
    case Channel::IGNORED: return "X";
    case Channel::RED: return "R";
    case Channel::GREEN: return "G";
    case Channel::BLUE: return "B";
    case Channel::ALPHA: return "A";
    case Channel::PALETTE: return "P";
    case Channel::LUMINANCE: return "L";
    case Channel::DEPTH: return "D";
    case Channel::STENCIL: return "S";
    case Channel::DXT1: return "DXT1";
    case Channel::DXT2: return "DXT2";
    case Channel::DXT3: return "DXT3";
    case Channel::DXT4: return "DXT4";
    case Channel::DXT5: return "DXT5";
    default: return nullptr;
    }
}

// Content, type and bit count; the swap flag too from 16 bits on.
bool channelsMatch(const Channel& a, const Channel& b)
{
    // The shift is left out, so a channel can match its counterpart at another bit position; the
    // reversed comparison in PixelFormat::operator== depends on that.
    if (a.m_content != b.m_content || a.m_type != b.m_type || a.m_bitCount != b.m_bitCount)
        return false;
    return a.m_bitCount < 16 || a.m_swapBytes == b.m_swapBytes;
}

// Has to stay constexpr, or the constinit definitions below would not compile.
constexpr Channel unsignedChannel(std::int32_t content, std::uint32_t bits = 8)
{
    return Channel(content, bits, Channel::TYPE_UNSIGNED);
}

constexpr Channel compressedChannel(std::int32_t content, std::uint32_t bits)
{
    return Channel(content, bits, Channel::TYPE_COMPRESSED);
}

constexpr PixelFormat::ByteOrder MSB = PixelFormat::BYTE_ORDER_MSB_FIRST;
constexpr PixelFormat::ByteOrder LSB = PixelFormat::BYTE_ORDER_LSB_FIRST;
constexpr Channel R8 = unsignedChannel(Channel::RED);
constexpr Channel G8 = unsignedChannel(Channel::GREEN);
constexpr Channel B8 = unsignedChannel(Channel::BLUE);
constexpr Channel A8 = unsignedChannel(Channel::ALPHA);
constexpr Channel X8 = unsignedChannel(Channel::IGNORED);

// The predefined descriptors, constant-initialised so that they are whole
// before any static initialiser runs; the start-up step refreshes them.
constinit PixelFormat s_grayscale(unsignedChannel(Channel::LUMINANCE), MSB);
// Blue takes bits 0-7, green 8-15 and red 16-23; with the most significant byte first, memory
// reads R, G, B.
constinit PixelFormat s_rgb888(B8, G8, R8, MSB);
constinit PixelFormat s_bgr888(R8, G8, B8, MSB);
constinit PixelFormat s_rgba8888(A8, B8, G8, R8, MSB);
constinit PixelFormat s_bgra8888(A8, R8, G8, B8, MSB);
constinit PixelFormat s_argb8888(B8, G8, R8, A8, MSB);
constinit PixelFormat s_abgr8888(R8, G8, B8, A8, MSB);
constinit PixelFormat s_rgbx8888(X8, B8, G8, R8, MSB);
constinit PixelFormat s_bgrx8888(X8, R8, G8, B8, MSB);
constinit PixelFormat s_xrgb8888(B8, G8, R8, X8, MSB);
constinit PixelFormat s_xbgr8888(R8, G8, B8, X8, MSB);
constinit PixelFormat s_palette8(unsignedChannel(Channel::PALETTE), MSB);
constinit PixelFormat s_dxt1(compressedChannel(Channel::DXT1, 4), LSB);
// The zero-bit alpha keeps the total at 4 bits and the block size at 8, yet lets hasAlpha tell
// this format from plain DXT1.
constinit PixelFormat s_dxt1a(compressedChannel(Channel::DXT1, 4), compressedChannel(Channel::ALPHA, 0), LSB);
constinit PixelFormat s_dxt2(compressedChannel(Channel::DXT2, 8), LSB);
constinit PixelFormat s_dxt3(compressedChannel(Channel::DXT3, 8), LSB);
constinit PixelFormat s_dxt4(compressedChannel(Channel::DXT4, 8), LSB);
constinit PixelFormat s_dxt5(compressedChannel(Channel::DXT5, 8), LSB);

// Pointers to non-const, because finishPredefinedFormats writes through them. A new predefined
// format must be added here to be refreshed and counted.
PixelFormat* const s_predefined[] = {&s_grayscale, &s_rgb888,   &s_bgr888,   &s_rgba8888, &s_bgra8888, &s_argb8888,
                                     &s_abgr8888,  &s_rgbx8888, &s_bgrx8888, &s_xrgb8888, &s_xbgr8888, &s_palette8,
                                     &s_dxt1,      &s_dxt1a,    &s_dxt2,     &s_dxt3,     &s_dxt4,     &s_dxt5};

} // namespace

// These refer to the objects above rather than copy them, so a refresh through the table shows
// here too.
const PixelFormat& PixelFormat::GRAYSCALE = s_grayscale;
const PixelFormat& PixelFormat::RGB888 = s_rgb888;
const PixelFormat& PixelFormat::BGR888 = s_bgr888;
const PixelFormat& PixelFormat::RGBA8888 = s_rgba8888;
const PixelFormat& PixelFormat::BGRA8888 = s_bgra8888;
const PixelFormat& PixelFormat::ARGB8888 = s_argb8888;
const PixelFormat& PixelFormat::ABGR8888 = s_abgr8888;
const PixelFormat& PixelFormat::RGBX8888 = s_rgbx8888;
const PixelFormat& PixelFormat::BGRX8888 = s_bgrx8888;
const PixelFormat& PixelFormat::XRGB8888 = s_xrgb8888;
const PixelFormat& PixelFormat::XBGR8888 = s_xbgr8888;
const PixelFormat& PixelFormat::PALETTE8 = s_palette8;
const PixelFormat& PixelFormat::COMPRESSED_DXT1 = s_dxt1;
const PixelFormat& PixelFormat::COMPRESSED_DXT1A = s_dxt1a;
const PixelFormat& PixelFormat::COMPRESSED_DXT2 = s_dxt2;
const PixelFormat& PixelFormat::COMPRESSED_DXT3 = s_dxt3;
const PixelFormat& PixelFormat::COMPRESSED_DXT4 = s_dxt4;
const PixelFormat& PixelFormat::COMPRESSED_DXT5 = s_dxt5;

// Only an IGNORED channel may lack a type, and only DEPTH or a compressed type may have zero bits.
bool Channel::isValid() const
{
    if (m_content == 0)
        return false;
    if (m_type == TYPE_NONE && m_content != IGNORED)
        return false;
    // The alpha of DXT1A lives in the colour blocks and has no bits of its own.
    return m_bitCount != 0 || m_content == DEPTH || m_type == TYPE_COMPRESSED;
}

// Looks at the width alone, not at the shift: an 8-bit channel starting at bit 5 still passes, a
// 5-bit one does not. A typed DEPTH channel of zero bits passes as well.
bool Channel::isByteAligned() const
{
    if (m_content == 0 || (m_type == TYPE_NONE && m_content != IGNORED))
        return false;
    if (m_bitCount == 0 && m_content != DEPTH)
        return false;
    return m_bitCount % 8 == 0 && m_type != TYPE_COMPRESSED;
}

// A 16-bit float red gives "R16f"; unsigned channels get no suffix. The DXT names stand without a
// bit count.
std::string Channel::toString() const
{
    const char* letter = contentLetter(m_content);
    if (!letter)
        return std::string();
    std::string text = letter;
    if (!isCompressedContent(m_content)) {
        text += std::to_string(m_bitCount);
        if (m_type == TYPE_FLOAT)
            text += "f";
        else if (m_type == TYPE_SIGNED)
            text += "s";
    }
    return text;
}

bool Channel::operator<(const Channel& other) const
{
    return std::tie(m_content, m_type, m_bitCount, m_shift, m_swapBytes) <
           std::tie(other.m_content, other.m_type, other.m_bitCount, other.m_shift, other.m_swapBytes);
}

// Shifts are not read from the masks but rebuilt by addChannel from the bit counts, so the masks
// should be contiguous and must not overlap. Masks 0xF800, 0x07E0, 0x001F and 0 at 16 bits give
// blue 5, green 6, red 5 at shifts 0, 5 and 11.
PixelFormat::PixelFormat(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                         std::uint32_t alphaMask, std::uint32_t bitsPerPixel)
{
    struct Entry
    {
        std::uint32_t mask;
        std::int32_t content;
    };
    std::vector<Entry> entries;
    const std::uint32_t masks[] = {redMask, greenMask, blueMask, alphaMask};
    const std::int32_t contents[] = {Channel::RED, Channel::GREEN, Channel::BLUE, Channel::ALPHA};
    for (int i = 0; i < 4; ++i)
        if (masks[i])
            entries.push_back({masks[i], contents[i]});
    const std::uint32_t used = redMask | greenMask | blueMask | alphaMask;
    // With 8-bit colour masks in the low 24 bits, the rest is 0xFF000000 and becomes an 8-bit
    // filler at shift 24. Other pixel sizes get no filler, so their total can stay below
    // bitsPerPixel.
    if (bitsPerPixel == 32 && used != 0xFFFFFFFFu)
        entries.push_back({~used, Channel::IGNORED});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.mask < b.mask; });
    for (const Entry& entry : entries)
        addChannel(Channel(entry.content, std::uint32_t(std::popcount(entry.mask)), Channel::TYPE_UNSIGNED));
}

PixelFormat PixelFormat::reversed() const
{
    PixelFormat result;
    result.m_byteOrder = m_byteOrder;
    // The byte order stays as it was; addChannel works out new shifts as the channels arrive from
    // the top down. Toggling starts at 16 bits, the same width from which channelsMatch compares
    // the flag.
    for (unsigned i = m_channelCount; i-- > 0;) {
        Channel channel = m_channels[i];
        if (channel.m_bitCount > 15)
            channel.m_swapBytes = !channel.m_swapBytes;
        result.addChannel(channel);
    }
    return result;
}

bool PixelFormat::isValid() const
{
    // A default-constructed or cleared format ends here.
    if (m_channelCount == 0)
        return false;
    for (unsigned i = 0; i < m_channelCount; ++i)
        if (!m_channels[i].isValid())
            return false;
    return true;
}

// Channels appear from bit 0 upward, so RGB888 prints as "B8G8R8". Byte order and swap flags are
// not in the text, so different formats can print alike.
std::string PixelFormat::toString() const
{
    std::string text;
    for (unsigned i = 0; i < m_channelCount; ++i)
        text += m_channels[i].toString();
    return text;
}

int PixelFormat::findChannel(std::int32_t content) const
{
    for (unsigned i = 0; i < m_channelCount; ++i)
        if (m_channels[i].m_content == content)
            return int(i);
    return -1;
}

// Zero means either that the channel is absent or that it has no bits of its own, like the alpha
// of DXT1A; hasChannelContent tells the two apart.
std::uint32_t PixelFormat::getChannelBits(std::int32_t content) const
{
    const int index = findChannel(content);
    return index < 0 ? 0 : m_channels[index].m_bitCount;
}

std::int32_t PixelFormat::getCommonType() const
{
    std::int32_t common = 0;
    for (unsigned i = 0; i < m_channelCount; ++i) {
        const std::int32_t type = m_channels[i].m_type;
        // Lets an untyped filler channel sit beside typed ones without making the format count as
        // mixed. A format with no typed channel also returns 0.
        if (type == 0)
            continue;
        if (common != 0 && common != type)
            return 0;
        common = type;
    }
    return common;
}

// Goes by the channel type, whereas isCompressed goes by the content. The alpha of DXT1A counts
// here but not there.
bool PixelFormat::hasCompressedType() const
{
    for (unsigned i = 0; i < m_channelCount; ++i)
        if (m_channels[i].m_type == Channel::TYPE_COMPRESSED)
            return true;
    return false;
}

bool PixelFormat::isCompressed() const
{
    for (unsigned i = 0; i < m_channelCount; ++i)
        if (Channel::isCompressedContent(m_channels[i].m_content))
            return true;
    return false;
}

bool PixelFormat::hasColor() const
{
    for (unsigned i = 0; i < m_channelCount; ++i) {
        const std::int32_t content = m_channels[i].m_content;
        // Relies on the numeric order of Channel::Content: IGNORED lies just below RED, and what
        // remains is red, green, blue, palette, luminance and the DXT contents.
        if (content >= Channel::RED && content <= Channel::DXT5 && content != Channel::ALPHA &&
            content != Channel::DEPTH && content != Channel::STENCIL)
            return true;
    }
    return false;
}

bool PixelFormat::hasAlpha() const
{
    // DXT1A passes the first test through its zero-bit channel; DXT3 and DXT5 have no separate
    // ALPHA channel and must be named.
    return hasChannelContent(Channel::ALPHA) || hasChannelContent(Channel::DXT3) ||
           hasChannelContent(Channel::DXT5);
}

bool PixelFormat::hasSwappedChannels() const
{
    for (unsigned i = 0; i < m_channelCount; ++i)
        if (m_channels[i].m_swapBytes && m_channels[i].m_bitCount >= 16)
            return true;
    return false;
}

bool PixelFormat::operator==(const PixelFormat& other) const
{
    // Equal channel counts also keep the mirrored index further down within the other format's
    // channels.
    if (m_totalBits != other.m_totalBits || m_channelCount != other.m_channelCount)
        return false;
    bool allMatch = true;
    for (unsigned i = 0; i < m_channelCount && allMatch; ++i)
        allMatch = channelsMatch(m_channels[i], other.m_channels[i]);
    // Below 16 bits the byte order is taken as irrelevant, so it counts as agreeing.
    const bool ordersAgree = m_totalBits < 16 || m_byteOrder == other.m_byteOrder;
    if (allMatch)
        return ordersAgree;
    // Only formats of opposite byte order can be mirrored twins: blue, green, red with the most
    // significant byte first equals red, green, blue with the least significant first.
    if (ordersAgree)
        return false;
    for (unsigned i = 0; i < m_channelCount; ++i)
        if (!channelsMatch(m_channels[i], other.m_channels[m_channelCount - 1 - i]))
            return false;
    return true;
}

// Finer than operator==: mirrored twins that compare equal there are still ordered apart here, so
// a container sorted by this keeps both.
bool PixelFormat::operator<(const PixelFormat& other) const
{
    if (m_channelCount != other.m_channelCount)
        return m_channelCount < other.m_channelCount;
    for (unsigned i = 0; i < m_channelCount; ++i) {
        if (m_channels[i] < other.m_channels[i])
            return true;
        if (other.m_channels[i] < m_channels[i])
            return false;
    }
    return m_byteOrder < other.m_byteOrder;
}

void PixelFormat::convertToPixel(const PixelFormat& format, const void* pixel, std::uint8_t* rgba,
                                 const Palette* palette)
{
    PixelConverterRefPtr converter = PixelConverter::create(format, RGBA8888);
    if (!converter)
        QUARN_THROW(UnsupportedPixelFormatException, format);
    // Channels the converter does not write keep these values, giving opaque black. They are
    // stored before the pixel is read, so rgba must not overlap it.
    rgba[0] = rgba[1] = rgba[2] = 0;
    rgba[3] = 255;
    converter->convertPixel(pixel, rgba, palette);
}

// Unlike convertToPixel, nothing is preset, so bytes the converter leaves alone keep their old
// content. No palette is passed on.
void PixelFormat::convertFromPixel(const std::uint8_t* rgba, const PixelFormat& format, void* pixel)
{
    PixelConverterRefPtr converter = PixelConverter::create(RGBA8888, format);
    if (!converter)
        QUARN_THROW(UnsupportedPixelFormatException, format);
    converter->convertPixel(rgba, pixel, nullptr);
}

// Repeats what addChannel did during constant initialisation, so running it again changes nothing
// unless a block size was set by hand.
void PixelFormat::finishPredefinedFormats()
{
    for (PixelFormat* format : s_predefined) {
        format->updateOffsets();
        format->m_blockSize = blockSize(format->m_channelCount, *format);
    }
}

// Counts the whole table, including PALETTE8 and the DXT formats that are not registered.
unsigned PixelFormat::predefinedFormatCount()
{
    return unsigned(std::size(s_predefined));
}

std::ostream& operator<<(std::ostream& out, const PixelFormat& format)
{
    return out << format.toString();
}

} // namespace quarn::graphics
