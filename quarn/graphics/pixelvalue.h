#pragma once

#include <cstdint>

#include "quarn/graphics/pixelformat.h"

namespace quarn::graphics::pixelvalue {

// How a pixel's bytes form its value: the bytes in memory order for
// BYTE_ORDER_MSB_FIRST, reversed for BYTE_ORDER_LSB_FIRST; channels marked
// for swapping have their own bytes reversed inside that value.

template <class T>
T mask(std::uint32_t bits)
{
    return bits >= sizeof(T) * 8 ? T(~T(0)) : T((T(1) << bits) - 1);
}

// Reverses the bytes of every swapped channel of 16 bits or more that sits
// on whole bytes; its own inverse.
template <class T>
T swapChannels(T value, const PixelFormat& format)
{
    for (unsigned i = 0; i < format.getChannelCount(); ++i) {
        const Channel& channel = format.getChannel(i);
        if (!channel.m_swapBytes || channel.m_bitCount < 16 || channel.m_bitCount % 8 || channel.m_shift % 8 ||
            channel.m_shift + channel.m_bitCount > sizeof(T) * 8)
            continue;
        const T field = T(value >> channel.m_shift) & mask<T>(channel.m_bitCount);
        T swapped = 0;
        for (unsigned byte = 0; byte < channel.m_bitCount / 8; ++byte)
            swapped = T(swapped << 8) | T((field >> (8 * byte)) & 0xFF);
        value = T(value & ~T(mask<T>(channel.m_bitCount) << channel.m_shift)) | T(swapped << channel.m_shift);
    }
    return value;
}

template <class T>
T read(const std::uint8_t* bytes, const PixelFormat& format, bool swapped)
{
    const unsigned count = format.getBytesPerPixel();
    T value = 0;
    if (format.getByteOrder() == PixelFormat::BYTE_ORDER_MSB_FIRST) {
        for (unsigned i = 0; i < count; ++i)
            value = T(value << 8) | bytes[i];
    } else {
        for (unsigned i = count; i-- > 0;)
            value = T(value << 8) | bytes[i];
    }
    return swapped ? swapChannels(value, format) : value;
}

template <class T>
void write(T value, std::uint8_t* bytes, const PixelFormat& format, bool swapped)
{
    if (swapped)
        value = swapChannels(value, format);
    const unsigned count = format.getBytesPerPixel();
    if (format.getByteOrder() == PixelFormat::BYTE_ORDER_MSB_FIRST) {
        for (unsigned i = count; i-- > 0; value = T(value >> 8))
            bytes[i] = std::uint8_t(value & 0xFF);
    } else {
        for (unsigned i = 0; i < count; ++i, value = T(value >> 8))
            bytes[i] = std::uint8_t(value & 0xFF);
    }
}

// The same with the byte count known when compiling, for the inner loops of
// whole-block conversions; no swapped channels.
template <class T, unsigned N>
T readFixed(const std::uint8_t* bytes, bool msbFirst)
{
    T value = 0;
    if (msbFirst) {
        for (unsigned i = 0; i < N; ++i)
            value = T(value << 8) | bytes[i];
    } else {
        for (unsigned i = N; i-- > 0;)
            value = T(value << 8) | bytes[i];
    }
    return value;
}

template <class T, unsigned N>
void writeFixed(T value, std::uint8_t* bytes, bool msbFirst)
{
    if (msbFirst) {
        for (unsigned i = N; i-- > 0; value = T(value >> 8))
            bytes[i] = std::uint8_t(value & 0xFF);
    } else {
        for (unsigned i = 0; i < N; ++i, value = T(value >> 8))
            bytes[i] = std::uint8_t(value & 0xFF);
    }
}

} // namespace quarn::graphics::pixelvalue
