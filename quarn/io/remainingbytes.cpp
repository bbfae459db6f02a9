/*
 * Measures what is left of a stream by seeking to its end and then back to where it was.
 */
#include "quarn/io/remainingbytes.h"

namespace quarn::io {

std::uint64_t remainingBytes(std::istream& stream)
{
    constexpr std::uint64_t UNKNOWN = ~std::uint64_t(0);
    if (!stream)
        return UNKNOWN;
    const std::istream::pos_type here = stream.tellg();
    if (here == std::istream::pos_type(-1))
        return UNKNOWN;
    stream.seekg(0, std::ios::end);
    const std::istream::pos_type end = stream.tellg();
    // A failed seek to the end would otherwise block the seek back.
    stream.clear();
    stream.seekg(here);
    if (end == std::istream::pos_type(-1) || end < here)
        return UNKNOWN;
    return std::uint64_t(end - here);
}

} // namespace quarn::io
