#pragma once

#include <cstdint>
#include <vector>

#include "quarn/graphics/pixelbuffer.h"

namespace quarn::graphics::test {

using Bytes = std::vector<std::uint8_t>;

// The bytes of a pixel buffer, in memory order.
inline Bytes bytesOf(const PixelBuffer& buffer)
{
    const PixelBuffer::ReadLock lock(buffer);
    return Bytes(lock.bytes(), lock.bytes() + buffer.getSizeInBytes());
}

} // namespace quarn::graphics::test
