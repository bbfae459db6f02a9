#include "quarn/graphics/pixelformat.h"

#include <ostream>
#include <tuple>

namespace quarn::graphics {

namespace {

bool isCompressedContent(std::int32_t content)
{
    return content >= Channel::DXT1 && content <= Channel::DXT5;
}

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
    if (a.m_content != b.m_content || a.m_type != b.m_type || a.m_bitCount != b.m_bitCount)
        return false;
    return a.m_bitCount < 16 || a.m_swapBytes == b.m_swapBytes;
}

} // namespace

bool Channel::isValid() const
{
    if (m_content == 0)
        return false;
    if (m_type == TYPE_NONE && m_content != IGNORED)
        return false;
    return m_bitCount != 0 || m_content == DEPTH;
}

bool Channel::isByteAligned() const
{
    if (m_content == 0 || (m_type == TYPE_NONE && m_content != IGNORED))
        return false;
    if (m_bitCount == 0 && m_content != DEPTH)
        return false;
    return m_bitCount % 8 == 0 && m_type != TYPE_COMPRESSED;
}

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

constinit const PixelFormat PixelFormat::RGBA8888(Channel(Channel::ALPHA, 8, Channel::TYPE_UNSIGNED),
                                        Channel(Channel::BLUE, 8, Channel::TYPE_UNSIGNED),
                                        Channel(Channel::GREEN, 8, Channel::TYPE_UNSIGNED),
                                        Channel(Channel::RED, 8, Channel::TYPE_UNSIGNED),
                                        PixelFormat::BYTE_ORDER_MSB_FIRST);

bool PixelFormat::isValid() const
{
    if (m_channelCount == 0)
        return false;
    for (unsigned i = 0; i < m_channelCount; ++i)
        if (!m_channels[i].isValid())
            return false;
    return true;
}

std::string PixelFormat::toString() const
{
    std::string text;
    for (unsigned i = 0; i < m_channelCount; ++i)
        text += m_channels[i].toString();
    return text;
}

bool PixelFormat::operator==(const PixelFormat& other) const
{
    if (m_totalBits != other.m_totalBits || m_channelCount != other.m_channelCount)
        return false;
    bool allMatch = true;
    for (unsigned i = 0; i < m_channelCount && allMatch; ++i)
        allMatch = channelsMatch(m_channels[i], other.m_channels[i]);
    const bool ordersAgree = m_totalBits < 16 || m_byteOrder == other.m_byteOrder;
    if (allMatch)
        return ordersAgree;
    if (ordersAgree)
        return false;
    for (unsigned i = 0; i < m_channelCount; ++i)
        if (!channelsMatch(m_channels[i], other.m_channels[m_channelCount - 1 - i]))
            return false;
    return true;
}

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

std::ostream& operator<<(std::ostream& out, const PixelFormat& format)
{
    return out << format.toString();
}

} // namespace quarn::graphics
