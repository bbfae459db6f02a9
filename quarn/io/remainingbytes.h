#pragma once

#include <cstdint>
#include <istream>

namespace quarn::io {

// The bytes between the read position and the end of a seekable stream, so
// that sizes read from a file can be checked before anything is allocated;
// the largest value when the stream cannot tell.
std::uint64_t remainingBytes(std::istream& stream);

} // namespace quarn::io
