#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>

#include "quarn/core/exception.h"
#include "quarn/core/io/binaryioexception.h"
#include "quarn/core/sourcelocation.h"

namespace quarn::reflect::detail {

// Engine binary forms are little-endian without padding; this platform is
// little-endian, so a value's bytes are its form.
static_assert(std::endian::native == std::endian::little, "binary forms assume a little-endian host");

// Widths of 2 and 4 bytes are guarded: a failed transfer throws and leaves
// the object unchanged. Other widths are silent: the stream state tells.
template <class T>
void writeRaw(std::ostream& out, const T& value)
{
    out.write(reinterpret_cast<const char*>(&value), sizeof(T));
    if ((sizeof(T) == 2 || sizeof(T) == 4) && !out)
        throw quarn::io::FileWriteException(QUARN_SOURCE_POSITION);
}

template <class T>
void readRaw(std::istream& in, T& value)
{
    if constexpr (sizeof(T) == 2 || sizeof(T) == 4) {
        T read{};
        in.read(reinterpret_cast<char*>(&read), sizeof(T));
        if (!in)
            throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
        value = read;
    } else {
        in.read(reinterpret_cast<char*>(&value), sizeof(T));
    }
}

// Files keep "long int" as 4 bytes and "long double" as an 8-byte double,
// whatever the widths of this platform's types.
template <class T>
struct StoredForm
{
    using Type = T;
};
template <>
struct StoredForm<long>
{
    using Type = std::int32_t;
};
template <>
struct StoredForm<long double>
{
    using Type = double;
};

// The stored form of a value; refuses one that the stored width cannot hold
// rather than cutting it.
template <class T>
typename StoredForm<T>::Type toStoredForm(const T& value)
{
    using Stored = typename StoredForm<T>::Type;
    if constexpr (!std::is_same_v<Stored, T>) {
        bool fits;
        if constexpr (std::is_integral_v<T>)
            fits = value >= static_cast<T>(std::numeric_limits<Stored>::lowest()) &&
                   value <= static_cast<T>(std::numeric_limits<Stored>::max());
        else
            fits = !std::isfinite(value) || std::fabs(value) <= static_cast<T>(std::numeric_limits<Stored>::max());
        if (!fits)
            throw quarn::core::Exception("Value out of the range of its binary form!");
    }
    return static_cast<Stored>(value);
}

} // namespace quarn::reflect::detail
