/*
 * Moves unsigned integers between streams and a fixed little-endian layout, one byte at a time;
 * readValue and writeValue mirror each other, and both throw when the stream fails.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <type_traits>

#include "quarn/io/binaryioexception.h"

namespace quarn::io {

// Binary files store integers least significant byte first without padding,
// whatever the machine's own order.
template <class T>
T readValue(std::istream& stream)
{
    static_assert(std::is_unsigned_v<T>, "binary values are unsigned integers");
    unsigned char bytes[sizeof(T)];
    stream.read(reinterpret_cast<char*>(bytes), sizeof(T));
    if (stream.fail() || stream.bad())
        throw FileReadException(QUARN_SOURCE_POSITION);
    T value = 0;
    // Starts at the last, most significant byte: the bytes 34 12 give 0x12, then 0x1234. A short
    // read has already thrown, so no partly filled array gets here.
    for (std::size_t i = sizeof(T); i-- > 0;)
        value = static_cast<T>((value << 8) | bytes[i]);
    return value;
}

template <class T>
void writeValue(std::ostream& stream, T value)
{
    static_assert(std::is_unsigned_v<T>, "binary values are unsigned integers");
    unsigned char bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    // For 0x1234 the array holds 34 12.
    stream.write(reinterpret_cast<const char*>(bytes), sizeof(T));
    if (stream.fail() || stream.bad())
        throw FileWriteException(QUARN_SOURCE_POSITION);
}

} // namespace quarn::io
